#include "filter/MosfilHost.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin::filter {

namespace {

std::u16string Wide(const std::string& Utf8) { return Utf8ToUtf16(Utf8); }

// Leading and trailing characters up to the space removed.
std::u16string Trim(const std::u16string& Text) {
  size_t first = 0, last = Text.size();
  while (first < last && Text[first] <= 32) ++first;
  while (last > first && Text[last - 1] <= 32) --last;
  return Text.substr(first, last - first);
}

std::string Upper(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
  return Text;
}

TPluginSettingsStorageBlock* SettingsBlock(TPluginFilterBlocks& Blocks) {
  return static_cast<TPluginSettingsStorageBlock*>(Blocks.GetBlock(PLG_BLOCK_SETTINGS_STORAGE));
}

const char16_t* FolderKey(size_t Index) {
  static const char16_t* const Keys[] = {u"FilterHostFolder1", u"FilterHostFolder2", u"FilterHostFolder3",
                                         u"FilterHostFolder4"};
  return Keys[Index];
}

}  // namespace

std::string MakeItemName(int32_t Index) { return std::string(MosfilItemPrefix) + std::to_string(Index); }

int32_t ParseItemIndex(const std::string& Name) {
  const size_t prefix = std::strlen(MosfilItemPrefix);
  if (Name.size() <= prefix || Name.compare(0, prefix, MosfilItemPrefix) != 0) return -1;
  const std::string digits = Name.substr(prefix);
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) return -1;
  }
  return static_cast<int32_t>(value);
}

std::u16string MakeFilterCaption(const std::string& FilterName) {
  std::u16string text = Wide(AnsiToUtf8(FilterName));
  std::erase(text, u'.');
  return Trim(text);
}

bool GetFilterColorModes(const TPIPLManager& Filter, uint32_t& Mask) {
  Mask = 0;
  const int32_t modes = Filter.Modes();
  const bool hasEnableInfo = Filter.IndexOf(PIEnableInfoKey) >= 0;
  const std::string enableInfo = hasEnableInfo ? Filter.EnableInfo() : std::string();
  if (modes & 0x10) Mask |= 0x03;
  if (hasEnableInfo && enableInfo.find("RGBMode") != std::string::npos) Mask |= 0x03;
  if (modes & 0x200) Mask |= 0x30;
  if (enableInfo.find("RGB48Mode") != std::string::npos) Mask |= 0x30;
  if (const TPIPropertyHeader* kind = Filter.FindProperty(PIKindKey)) {
    return kind->Length == 4 && Filter.PropertyAsPIType(PIKindKey) == PIFilterKind && Mask != 0;
  }
  return Mask != 0;
}

std::string DefaultFilterFolder() {
  return IncludeTrailingPathDelimiter(ProgramFolder()) + "Plugins";
}

void TMosfilHost::LoadSettings(TPluginFilterBlocks& Blocks) {
  TPluginSettingsStorageBlock* settings = SettingsBlock(Blocks);
  if (settings == nullptr) return;
  const std::string folder = DefaultFilterFolder();
  Enabled = settings->GetBool(u"FilterHostEnabled", PLG_TRUE) != 0;
  const std::u16string defaultFolder = Wide(folder);
  PluginFolders[0] = PluginText(settings->GetString(FolderKey(0), defaultFolder.c_str()));
  for (size_t i = 1; i < PluginFolders.size(); ++i) PluginFolders[i] = PluginText(settings->GetString(FolderKey(i), u""));
  if (PluginFolders[0].empty()) PluginFolders[0] = folder;
}

void TMosfilHost::SaveSettings(TPluginFilterBlocks& Blocks) {
  TPluginSettingsStorageBlock* settings = SettingsBlock(Blocks);
  if (settings == nullptr) return;
  settings->SetBool(u"FilterHostEnabled", Enabled ? PLG_TRUE : PLG_FALSE);
  Enabled = settings->GetBool(u"FilterHostEnabled", PLG_TRUE) != 0;
  // Every folder is written, an emptied one as the empty text, so a folder the user
  // cleared stays cleared. Folder 1 equal to the default is stored empty: loading
  // turns that into the default of the program's current place.
  const bool isDefault = Upper(PluginFolders[0]) == Upper(DefaultFilterFolder());
  settings->SetString(FolderKey(0), Wide(isDefault ? std::string() : PluginFolders[0]).c_str());
  for (size_t i = 1; i < PluginFolders.size(); ++i) settings->SetString(FolderKey(i), Wide(PluginFolders[i]).c_str());
}

bool TMosfilHost::LoadPlugIns() {
  PluginList.Clear();
  if (Enabled)
    for (const std::string& folder : PluginFolders)
      if (!folder.empty() && DirectoryExists(folder)) PluginList.LoadFromDir(folder, true);
  return PluginList.Count() > 0;
}

void TMosfilHost::RegisterFilters(TPluginFilterBlocks& Blocks, TPluginFilterHelper&) {
  if (!LoadPlugIns()) return;
  TPluginRegisterBlock* reg = Blocks.FRegisterBlock;
  for (int32_t i = 0; i < PluginList.Count(); ++i) {
    const TPIPLManager& filter = PluginList.GetManager(i);
    const std::u16string category = Wide(AnsiToUtf8(filter.Category()));
    std::u16string upper = category;
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (upper == u"**HIDDEN**" || filter.IndexOf(PIEntrypointKey) < 0) continue;
    const std::string itemName = MakeItemName(i);
    const std::u16string caption = Trim(Wide(AnsiToUtf8(filter.Name())));
    const std::u16string menuPath = Trim(category);
    uint32_t mask = 0;
    if (GetFilterColorModes(filter, mask)) {
      reg->RegisterFilter(itemName.c_str(), menuPath.c_str(), caption.c_str(), mask);
      reg->RegisterAbout(itemName.c_str(), caption.c_str());
    }
  }
}

int32_t TMosfilHost::RegisterPreferencesPage(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper) {
  auto* page = static_cast<TPluginPreferencesPageBlock*>(Blocks.GetBlock(PLG_BLOCK_PREFERENCES_PAGE));
  if (page == nullptr || page->RegisterPage == nullptr) return PLG_RESULT_UNSUPPORTED;
  const char16_t* caption = Helper._("Plugins");
  return page->RegisterPage(MosfilPreferencesName, caption ? caption : u"Plugins");
}

}  // namespace velvorin::filter
