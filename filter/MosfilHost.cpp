/*
 * Binds the generic filter host to the program. Settings are loaded and saved through the
 * settings-storage block, and filter modules found in the configured folders are registered as
 * numbered items. A run reads the active layer's undo pixels and writes its current pixels.
 * ExecuteFilterItem sets up the document, layer, data objects and selection, checks memory, then
 * loads and runs the module, which calls back ReadData, WriteData and the other overrides. Written
 * rows may be held and written in tile-aligned batches; a failed run drops them and resets the
 * layer.
 */
#include "filter/MosfilHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin::filter {

namespace {

std::u16string Wide(const std::string& Utf8) { return Utf8ToUtf16(Utf8); }

// Leading and trailing characters up to the space removed.
std::u16string Trim(const std::u16string& Text) {
  // Both ends scan toward each other, so an all-blank text leaves first equal to last and yields
  // the empty string. Every code unit at or below 32 counts as blank, tabs and line breaks
  // included.
  size_t first = 0, last = Text.size();
  while (first < last && Text[first] <= 32) ++first;
  while (last > first && Text[last - 1] <= 32) --last;
  return Text.substr(first, last - first);
}

std::string Upper(std::string Text) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
  return Text;
}

TPluginSettingsStorageBlock* SettingsBlock(TPluginFilterBlocks& Blocks) {
  return static_cast<TPluginSettingsStorageBlock*>(Blocks.GetBlock(PLG_BLOCK_SETTINGS_STORAGE));
}

const char16_t* FolderKey(size_t Index) {
  static const char16_t* const Keys[] = {u"FilterHostFolder1", u"FilterHostFolder2", u"FilterHostFolder3",
                                         u"FilterHostFolder4"};
  // Index must lie in 0 to 3, one key for each of the four PluginFolders entries.
  return Keys[Index];
}

// Properties a module may ask for: its signature and the keys answered.
constexpr uint32_t PropertySignature = 0x3842494Du;     // '8BIM'
constexpr uint32_t PropertyDocumentName = 0x756E6E6Du;  // 'unnm'
constexpr uint32_t PropertyExif = 0x45584946u;          // 'EXIF'
constexpr uint32_t PropertyXmp = 0x786D7064u;           // 'xmpd'

// The host's channel order in a pixel (B, G, R, A) for a module's plane (R, G, B, A).
constexpr int32_t ChannelOfPlane[4] = {2, 1, 0, 3};

// One sample of one or two bytes.
inline void CopySample(uint8_t* Dst, const uint8_t* Src, int32_t Bpc) {
  // For 16-bit samples both bytes are copied in their stored order, with no byte swap.
  Dst[0] = Src[0];
  if (Bpc == 2) Dst[1] = Src[1];
}

// Moves samples between the host's pixels (B, G, R, A) and a module's interleaved
// planes (R, G, B, A) for one row. The usual layouts (8 bits, planes 0 to 2 or 0 to 3
// without dummy planes) have loops of their own; every other layout goes sample by
// sample.
struct TPlaneCopy {
  int32_t Bpc;      // bytes per sample
  int32_t Bpp;      // bytes per host pixel
  int32_t Samples;  // samples per module pixel, dummy planes included
  // The first module plane handled; it lands at offset 0 of each module pixel.
  int32_t LoPlane;
  // The last module plane handled, inclusive. Callers cap it at 3 and at the layer's channel count
  // minus one.
  int32_t LastPlane;

  template <int Planes>
  bool Plain() const {
    // True only when 8-bit samples in 4-byte pixels hold exactly planes 0 to Planes-1 with no
    // dummy planes, so each module pixel is Planes packed bytes.
    return Bpc == 1 && Bpp == 4 && LoPlane == 0 && LastPlane == Planes - 1 && Samples == Planes;
  }

  void ToPlanes(const uint8_t* Pixels, uint8_t* Out, int32_t Columns, int32_t Step) const {
    // Step subsamples columns: with Step 2 every second host pixel is read, so pixelStep is 8
    // bytes for 4-byte pixels.
    const size_t pixelStep = size_t(Step) * Bpp;
    if (Plain<3>()) {
      for (int32_t c = 0; c < Columns; ++c, Pixels += pixelStep, Out += 3)
        Out[0] = Pixels[2], Out[1] = Pixels[1], Out[2] = Pixels[0];
    } else if (Plain<4>()) {
      for (int32_t c = 0; c < Columns; ++c, Pixels += pixelStep, Out += 4)
        Out[0] = Pixels[2], Out[1] = Pixels[1], Out[2] = Pixels[0], Out[3] = Pixels[3];
    } else {
      for (int32_t c = 0; c < Columns; ++c, Pixels += pixelStep) {
        // Each module pixel starts Samples*Bpc bytes after the previous one; 4 samples of 2 bytes
        // make 8 bytes.
        uint8_t* sample = Out + size_t(c) * Samples * Bpc;
        // Plane p reads host channel ChannelOfPlane[p] at offset ChannelOfPlane[p]*Bpc. For 16-bit
        // samples, plane 0 reads bytes 4 and 5 of the pixel.
        for (int32_t p = LoPlane; p <= LastPlane; ++p, sample += Bpc) CopySample(sample, Pixels + ChannelOfPlane[p] * Bpc, Bpc);
      }
    }
  }

  // There is no Step here: one module pixel maps to one host pixel. Host bytes of channels outside
  // LoPlane to LastPlane are left untouched.
  void FromPlanes(const uint8_t* In, uint8_t* Pixels, int32_t Columns) const {
    if (Plain<3>()) {
      for (int32_t c = 0; c < Columns; ++c, In += 3, Pixels += 4)
        Pixels[0] = In[2], Pixels[1] = In[1], Pixels[2] = In[0];
    } else if (Plain<4>()) {
      for (int32_t c = 0; c < Columns; ++c, In += 4, Pixels += 4)
        Pixels[0] = In[2], Pixels[1] = In[1], Pixels[2] = In[0], Pixels[3] = In[3];
    } else {
      for (int32_t c = 0; c < Columns; ++c, Pixels += Bpp) {
        const uint8_t* sample = In + size_t(c) * Samples * Bpc;
        for (int32_t p = LoPlane; p <= LastPlane; ++p, sample += Bpc) CopySample(Pixels + ChannelOfPlane[p] * Bpc, sample, Bpc);
      }
    }
  }
};

}  // namespace

// Index is the position in PluginList, so 5 gives the prefix followed by "5", which ParseItemIndex
// maps back to 5.
std::string MakeItemName(int32_t Index) { return std::string(MosfilItemPrefix) + std::to_string(Index); }

int32_t ParseItemIndex(const std::string& Name) {
  const size_t prefix = std::strlen(MosfilItemPrefix);
  // The name must be longer than the prefix, so the bare prefix gives -1.
  if (Name.size() <= prefix || Name.compare(0, prefix, MosfilItemPrefix) != 0) return -1;
  const std::string digits = Name.substr(prefix);
  // A leading zero is refused so that each index has one spelling: "07" gives -1, while "0" alone
  // is accepted.
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    // The check runs in 64 bits after each digit, so a value past 2147483647 returns -1 before it
    // can overflow.
    if (value > std::numeric_limits<int32_t>::max()) return -1;
  }
  return static_cast<int32_t>(value);
}

std::u16string MakeFilterCaption(const std::string& FilterName) {
  // The name arrives in the ANSI code page and is widened by way of UTF-8.
  std::u16string text = Wide(AnsiToUtf8(FilterName));
  // Every dot is removed, not only trailing ones, so "Blur..." becomes "Blur".
  std::erase(text, u'.');
  return Trim(text);
}

bool GetFilterColorModes(const TPIPLManager& Filter, uint32_t& Mask) {
  Mask = 0;
  const int32_t modes = Filter.Modes();
  const bool hasEnableInfo = Filter.IndexOf(PIEnableInfoKey) >= 0;
  const std::string enableInfo = hasEnableInfo ? Filter.EnableInfo() : std::string();
  // The Modes bits and the EnableInfo text can each add a group independently, and either source
  // alone is enough.
  if (modes & 0x10) Mask |= 0x03;
  if (hasEnableInfo && enableInfo.find("RGBMode") != std::string::npos) Mask |= 0x03;
  if (modes & 0x200) Mask |= 0x30;
  // No hasEnableInfo test is needed here: without the key the text is empty and find fails.
  if (enableInfo.find("RGB48Mode") != std::string::npos) Mask |= 0x30;
  // A kind property, when present, must be exactly four bytes long and name the filter kind;
  // otherwise the filter is not registered, whatever its modes.
  if (const TPIPropertyHeader* kind = Filter.FindProperty(PIKindKey)) {
    return kind->Length == 4 && Filter.PropertyAsPIType(PIKindKey) == PIFilterKind && Mask != 0;
  }
  // Without a kind property, any non-zero mask registers the filter.
  return Mask != 0;
}

std::string DefaultFilterFolder() {
  // The default is built from the program's current folder on each call.
  return IncludeTrailingPathDelimiter(ProgramFolder()) + "Plugins";
}

void TMosfilHost::LoadSettings(TPluginFilterBlocks& Blocks) {
  TPluginSettingsStorageBlock* settings = SettingsBlock(Blocks);
  // Without settings storage the constructed defaults stand: enabled, and all four folders empty.
  if (settings == nullptr) return;
  const std::string folder = DefaultFilterFolder();
  Enabled = settings->GetBool(u"FilterHostEnabled", PLG_TRUE) != 0;
  const std::u16string defaultFolder = Wide(folder);
  // Folder 1 falls back to the default folder when nothing is stored; the other three fall back to
  // empty.
  PluginFolders[0] = PluginText(settings->GetString(FolderKey(0), defaultFolder.c_str()));
  for (size_t i = 1; i < PluginFolders.size(); ++i) PluginFolders[i] = PluginText(settings->GetString(FolderKey(i), u""));
  // A stored empty text for folder 1, as SaveSettings writes for the default, also becomes the
  // current default folder.
  if (PluginFolders[0].empty()) PluginFolders[0] = folder;
}

void TMosfilHost::SaveSettings(TPluginFilterBlocks& Blocks) {
  TPluginSettingsStorageBlock* settings = SettingsBlock(Blocks);
  if (settings == nullptr) return;
  settings->SetBool(u"FilterHostEnabled", Enabled ? PLG_TRUE : PLG_FALSE);
  // Enabled is read back after writing, so it matches what storage holds.
  Enabled = settings->GetBool(u"FilterHostEnabled", PLG_TRUE) != 0;
  // Every folder is written, an emptied one as the empty text, so a folder the user
  // cleared stays cleared. Folder 1 equal to the default is stored empty: loading
  // turns that into the default of the program's current place.
  const bool isDefault = Upper(PluginFolders[0]) == Upper(DefaultFilterFolder());
  settings->SetString(FolderKey(0), Wide(isDefault ? std::string() : PluginFolders[0]).c_str());
  for (size_t i = 1; i < PluginFolders.size(); ++i) settings->SetString(FolderKey(i), Wide(PluginFolders[i]).c_str());
}

bool TMosfilHost::LoadPlugIns() {
  // The list is emptied first, so a disabled host, or folders with no modules, ends with zero
  // filters and returns false.
  PluginList.Clear();
  if (Enabled)
    for (const std::string& folder : PluginFolders)
      if (!folder.empty() && DirectoryExists(folder)) PluginList.LoadFromDir(folder, true);
  return PluginList.Count() > 0;
}

void TMosfilHost::RegisterFilters(TPluginFilterBlocks& Blocks, TPluginFilterHelper&) {
  // Item names carry the position i in PluginList, so the list must keep its order for names to
  // find the same modules at run and about time.
  if (!LoadPlugIns()) return;
  // reg is not checked here because RegisterPlugin returns before this call when the register
  // block is missing.
  TPluginRegisterBlock* reg = Blocks.FRegisterBlock;
  for (int32_t i = 0; i < PluginList.Count(); ++i) {
    const TPIPLManager& filter = PluginList.GetManager(i);
    const std::u16string category = Wide(AnsiToUtf8(filter.Category()));
    std::u16string upper = category;
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    // Hidden entries and entries without an entry point get no menu item but keep their index, so
    // item numbers can have gaps.
    if (upper == u"**HIDDEN**" || filter.IndexOf(PIEntrypointKey) < 0) continue;
    const std::string itemName = MakeItemName(i);
    const std::u16string caption = Trim(Wide(AnsiToUtf8(filter.Name())));
    // The trimmed category becomes the menu path. The menu caption keeps its dots, unlike
    // MakeFilterCaption.
    const std::u16string menuPath = Trim(category);
    uint32_t mask = 0;
    // Only filters with an accepted colour mask get a filter entry and an about entry.
    if (GetFilterColorModes(filter, mask)) {
      reg->RegisterFilter(itemName.c_str(), menuPath.c_str(), caption.c_str(), mask);
      reg->RegisterAbout(itemName.c_str(), caption.c_str());
    }
  }
}

int32_t TMosfilHost::RegisterPreferencesPage(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper) {
  auto* page = static_cast<TPluginPreferencesPageBlock*>(Blocks.GetBlock(PLG_BLOCK_PREFERENCES_PAGE));
  // Returns UNSUPPORTED without the preferences block or its RegisterPage function; RegisterPlugin
  // ignores this result.
  if (page == nullptr || page->RegisterPage == nullptr) return PLG_RESULT_UNSUPPORTED;
  const char16_t* caption = Helper._("Plugins");
  return page->RegisterPage(MosfilPreferencesName, caption ? caption : u"Plugins");
}

TMosfilHost::TMosfilHost() {
  // Both callbacks capture this, so the object must stay at one address for as long as they can be
  // called.
  OnProgress = [this](int32_t Done, int32_t Total) { ReportProgress(Done, Total); };
  // The index and simple-value arguments are ignored because every answered key returns a complex
  // handle.
  OnGetProperty = [this](uint32_t Signature, uint32_t Key, int32_t, intptr_t&, TPIHandle& Complex) {
    return AnswerProperty(Signature, Key, Complex);
  };
}

TPIResult TMosfilHost::AnswerProperty(uint32_t Signature, uint32_t Key, TPIHandle& Complex) {
  // Only one signature is answered; any other signature, or an unknown key, gets PIF_NO_PROPERTY.
  if (Signature != PropertySignature) return PIF_NO_PROPERTY;
  if (Key == PropertyDocumentName) {
    // The document's file name without its folder, UTF-16 with a closing 0.
    const char16_t* path = FActiveDocument ? FActiveDocument->GetFileName(FActiveDocument) : nullptr;
    std::u16string name = path ? Wide(PluginText(path)) : std::u16string();
    if (const size_t slash = name.find_last_of(u"/\\"); slash != std::u16string::npos) name.erase(0, slash + 1);
    // Two bytes per UTF-16 unit plus two for the closing zero: "a.png" has 5 units and needs 12
    // bytes. Without a document the handle holds only the 2-byte zero.
    const int64_t bytes = 2 * int64_t(name.size()) + 2;
    Complex = NewHandle(bytes);
    if (Complex == nullptr) return PIF_OUT_OF_MEMORY;
    std::memcpy(*Complex, name.c_str(), size_t(bytes));
    return PIF_NO_ERROR;
  }
  if (Key == PropertyExif || Key == PropertyXmp) {
    // No metadata is handed out: an empty handle in place of one passed in.
    if (Complex != nullptr) Complex = NewHandle(0);
    return PIF_NO_ERROR;
  }
  return PIF_NO_PROPERTY;
}

void TMosfilHost::InitExecuteAbout(TPluginFilterBlocks& Blocks) {
  FBlocks = &Blocks;
  // Progress stays off until the module reports 0 of 1 (see ReportProgress).
  FProgressEnabled = false;
  // HostHandle is taken again on every call, not only at creation.
  if (Blocks.FHostBlock) HostHandle = Blocks.FHostBlock->GetHandle;
}

bool TMosfilHost::InitExecuteFilter(TPluginFilterBlocks& Blocks) {
  InitExecuteAbout(Blocks);
  // Every per-run field is cleared first, so a false return leaves no pointer from an earlier run.
  FActiveDocument = nullptr;
  FActiveLayer = nullptr;
  FSrcData = FDstData = nullptr;
  FSelectionPresent = false;
  FSelectionBounds = TPluginRect{};
  auto* documents = static_cast<TPluginDocumentBlock*>(Blocks.FDocumentBlock);
  auto* layers = static_cast<TPluginLayerBlock*>(Blocks.FLayerBlock);
  auto* data = static_cast<TPluginDataAccessBlock*>(Blocks.FDataAccessBlock);
  auto* selection = static_cast<TPluginSelectionBlock*>(Blocks.FSelectionBlock);
  // The selection block is optional; the document, layer and data-access blocks are required.
  if (documents == nullptr || layers == nullptr || data == nullptr) return false;
  FActiveDocument = documents->GetActive();
  FActiveLayer = FActiveDocument ? layers->GetActive(FActiveDocument) : nullptr;
  if (FActiveLayer == nullptr) return false;
  FDstData = data->GetLayerData(FActiveLayer, PLG_DATA_SOURCE_PIXELS);
  FSrcData = data->GetLayerData(FActiveLayer, PLG_DATA_SOURCE_UNDO_PIXELS);
  // A call without an undo copy reads the layer itself.
  if (FSrcData == nullptr) FSrcData = FDstData;
  if (selection) {
    FSelectionPresent = selection->IsPresent(FActiveDocument) != 0;
    // Presence comes from the document and bounds from the layer. WriteData uses the bounds only
    // when presence is set.
    FSelectionBounds = selection->GetBounds(FActiveLayer);
  }
  // Only the destination decides success, since the source falls back to it.
  return FDstData != nullptr;
}

bool TMosfilHost::CheckMemory() {
  if (FDstData == nullptr || FBlocks == nullptr) return false;
  const TPluginSize size = FDstData->GetSize(FDstData);
  // Twice the layer's bytes: 1000 by 1000 pixels at 4 bytes each need 8000000 bytes. The product
  // is computed in 64 bits so that large layers do not overflow int32.
  const int64_t need = int64_t(size.Width) * size.Height * FDstData->GetBpp(FDstData) * 2;
  TPluginMemoryBlock* memory = FBlocks->FMemoryBlock;
  if (memory == nullptr) return false;
  // A negative need, or one equal to or above Available, fails; otherwise that amount is reserved.
  if (need >= 0 && static_cast<uint64_t>(need) < memory->Available()) {
    memory->Reserve(static_cast<uint64_t>(need));
    return true;
  }
  return false;
}

int32_t TMosfilHost::ExecuteFilterItem(const std::string& Name, TPluginFilterBlocks& Blocks,
                                       TPluginFilterHelper& Helper, bool ShowDialog) {
  // Checked on every run, so turning Enabled off stops items that were registered earlier.
  if (!Enabled) return PLG_RESULT_UNSUPPORTED;
  int32_t result = PLG_RESULT_FAILED;
  try {
    const int32_t index = ParseItemIndex(Name);
    if (index < 0 || index >= PluginList.Count()) return PLG_RESULT_FAILED;
    // A missing document, layer or pixel data also shows the memory message.
    if (!InitExecuteFilter(Blocks) || !CheckMemory()) {
      Helper.ErrorMsg("Could not complete your request because there is not enough memory available.");
      return PLG_RESULT_FAILED;
    }
    TPIPLManager& filter = PluginList.GetManager(index);
    // From here on, every exit, whether return or exception, calls UnloadPlugin and ForgetBuffer
    // on FArea and FHeld, even when LoadPlugin fails.
    struct TUnload {
      TMosfilHost& Host;
      ~TUnload() {
        Host.UnloadPlugin();
        ForgetBuffer(Host.FArea);
        ForgetBuffer(Host.FHeld);
      }
    } unload{*this};
    if (!LoadPlugin(filter)) return PLG_RESULT_FAILED;
    auto last = FLastParameters.find(index);
    // With no stored parameters, ExecuteLastFilter stays false even when ShowDialog is false.
    ExecuteLastFilter = !ShowDialog && last != FLastParameters.end();
    HasStoredParameters = last != FLastParameters.end();
    StoredParameters = HasStoredParameters ? last->second : std::vector<uint8_t>{};
    if (Blocks.FHostBlock && Blocks.FHostBlock->SetFilterName) {
      const std::u16string caption = MakeFilterCaption(filter.Name());
      Blocks.FHostBlock->SetFilterName(caption.c_str());
    }
    if (ExecuteFilter()) {
      // A finished run's last rows reach the layer; a cancelled or failed one's go
      // with the rest of its bands (ResetLayer).
      WriteHeldRows();
      // Parameters are stored only after success, so a cancelled run keeps the ones from before.
      if (HasStoredParameters) FLastParameters[index] = StoredParameters;
      result = PLG_RESULT_OK;
    } else {
      ResetLayer();
    }
  } catch (...) {
    ResetLayer();
    Helper.FatalError(TFatalError::Unknown);
    result = PLG_RESULT_EXCEPTION;
  }
  // Reached after ExecuteFilter succeeds, fails or throws; the per-run pointers are cleared there.
  FBlocks = nullptr;
  FSrcData = FDstData = nullptr;
  FActiveDocument = nullptr;
  FActiveLayer = nullptr;
  return result;
}

void TMosfilHost::ResetLayer() {
  // Held rows are dropped, not written, before the reset.
  DropHeldRows();
  // A cancelled or failed run leaves the layer as it was: the bands written so far
  // go back to the copy the call keeps for undo.
  if (FDstData && FActiveDocument && FDstData->Reset) FDstData->Reset(FDstData, FActiveDocument);
}

void TMosfilHost::AboutFilter(const std::string& Name, TPluginFilterBlocks& Blocks) {
  const int32_t index = ParseItemIndex(Name);
  if (index < 0 || index >= PluginList.Count()) return;
  TPIPLManager& filter = PluginList.GetManager(index);
  if (LoadPlugin(filter)) {
    InitExecuteAbout(Blocks);
    ExecuteAbout();
  }
  // UnloadPlugin runs even when loading failed.
  UnloadPlugin();
}

void TMosfilHost::ReportProgress(int32_t Done, int32_t Total) {
  // Progress turns on at the first report of 0 of 1 and stays on for the rest of the run; reports
  // before that are ignored.
  if (!FProgressEnabled && Done == 0 && Total == 1) FProgressEnabled = true;
  if (!FProgressEnabled || FBlocks == nullptr || FBlocks->FHostBlock == nullptr) return;
  // 3 of 8 gives 37.5, which nearbyint rounds to 38 under the default rounding mode. A Total below
  // 1 gives 0, and the clamp keeps the value from wrapping in the byte.
  const double percent = Total < 1 ? 0.0 : std::nearbyint(100.0 / Total * Done);
  FBlocks->FHostBlock->UpdateProgressBar(FActiveDocument, static_cast<uint8_t>(std::clamp(percent, 0.0, 255.0)));
}

void TMosfilHost::GetImageSize(int32_t& Rows, int32_t& Columns) {
  // Without destination data the image is 0 by 0.
  const TPluginSize size = FDstData ? FDstData->GetSize(FDstData) : TPluginSize{0, 0};
  Rows = size.Height;
  Columns = size.Width;
}

void TMosfilHost::GetColors(uint8_t Foreground[3], uint8_t Background[3]) {
  TPluginHostBlock* host = FBlocks ? FBlocks->FHostBlock : nullptr;
  if (host == nullptr) return;
  const ::TColorRGB8 fg = host->GetFGColor(), bg = host->GetBGColor();
  Foreground[0] = fg.R, Foreground[1] = fg.G, Foreground[2] = fg.B;
  Background[0] = bg.R, Background[1] = bg.G, Background[2] = bg.B;
}

TPIRect32 TMosfilHost::GetImageBounds() {
  int32_t rows = 0, columns = 0;
  GetImageSize(rows, columns);
  // The fields run Top, Left, Bottom, Right, the same order WriteData builds TPIRect32 in.
  return TPIRect32{0, 0, rows, columns};
}

void TMosfilHost::GetTileSize(int32_t& Height, int32_t& Width) {
  TPluginHostBlock* host = FBlocks ? FBlocks->FHostBlock : nullptr;
  // 64 by 64 when there is no host block.
  Height = host ? host->GetTileSize.Height : 64;
  Width = host ? host->GetTileSize.Width : 64;
}

int32_t TMosfilHost::GetPlanes() {
  const int32_t format = FSrcData ? FSrcData->GetColorFormat(FSrcData) : 1;
  // Without source data the format counts as 1, giving three planes; formats 2 and 6 give four.
  return format == 2 || format == 6 ? 4 : 3;
}

int32_t TMosfilHost::GetDepth() {
  // Depth 1 means 16-bit samples for PixelLayout, and it is given only for colour mode 2.
  return FActiveDocument && FActiveDocument->GetColorMode(FActiveDocument) == 2 ? 1 : 0;
}

bool TMosfilHost::GetTransparencyLocked() {
  if (FActiveLayer == nullptr) return false;
  // Either lock bit counts as transparency locked.
  return (FActiveLayer->GetProperties(FActiveLayer) & (PLG_LAYER_PROPERTY_LOCK_TRANSPARENCY | PLG_LAYER_PROPERTY_LOCK_ALL)) != 0;
}

void TMosfilHost::GetCheckerColors(uint32_t& Color1, uint32_t& Color2) {
  // Fixed values, not taken from the program.
  Color1 = 0xC0C0C0;
  Color2 = 0xFFFFFF;
}

bool TMosfilHost::ChooseColor(const std::string& Prompt, uint8_t Color[3]) {
  TPluginHostBlock* host = FBlocks ? FBlocks->FHostBlock : nullptr;
  if (host == nullptr || host->ShowColorSelector == nullptr) return false;
  ::TColorRGB8 pixel{};
  pixel.R = Color[0], pixel.G = Color[1], pixel.B = Color[2];
  const std::u16string caption = Wide(AnsiToUtf8(Prompt));
  // A non-zero return from the selector counts as a cancel and leaves Color unchanged.
  if (host->ShowColorSelector(&pixel, caption.c_str()) != 0) return false;
  Color[0] = pixel.R, Color[1] = pixel.G, Color[2] = pixel.B;
  return true;
}

int64_t TMosfilHost::FreeMemory() {
  TPluginMemoryBlock* memory = FBlocks ? FBlocks->FMemoryBlock : nullptr;
  // Capped at INT64_MAX so that the unsigned value never turns negative; 0 without a memory block.
  return memory ? static_cast<int64_t>(std::min<uint64_t>(memory->Available(), INT64_MAX)) : 0;
}

void TMosfilHost::PixelLayout(pPluginDataObject Data, int32_t& Bpp, bool& Deep, int32_t& Channels) {
  Bpp = Data->GetBpp(Data);
  Deep = GetDepth() == 1;
  // Channels counts samples: 8 bytes at 16 bits give 4 channels, as do 4 bytes at 8 bits.
  Channels = Deep ? Bpp / 2 : Bpp;
}

void TMosfilHost::ReadData(TDataBlock& Block, const TPIRect32& Rect, int32_t Step) {
  if (FSrcData == nullptr) return;
  int32_t bpp = 0, channels = 0;
  bool deep = false;
  PixelLayout(FSrcData, bpp, deep, channels);
  const int32_t w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  const TPluginSize size = FSrcData->GetSize(FSrcData);
  // The layer area the samples come from, within the layer.
  const int32_t x1 = Rect.Left * Step, y1 = Rect.Top * Step;
  const int32_t x2 = std::min<int64_t>(int64_t(x1) + int64_t(w) * Step, size.Width);
  const int32_t y2 = std::min<int64_t>(int64_t(y1) + int64_t(h) * Step, size.Height);
  if (x2 <= x1 || y2 <= y1) return;
  const int32_t areaWidth = x2 - x1;
  TByteBuffer& area = FArea;
  area.resize(size_t(areaWidth) * (y2 - y1) * bpp);
  FSrcData->GetArea(FSrcData, TPluginRect{x1, y1, x2, y2}, area.data());
  // The last plane is capped at HiPlane, at the layer's last channel and at 3, so a three-channel
  // layer never reads a fourth plane.
  const TPlaneCopy copy{deep ? 2 : 1, bpp, Block.Samples(), Block.LoPlane, std::min({int32_t(Block.HiPlane), channels - 1, 3})};
  // The module columns left after the cut, rounded up: 95 layer columns at Step 2 give 48.
  const int32_t columns = std::min<int64_t>(w, (int64_t(x2) - x1 + Step - 1) / Step);
  auto* out = static_cast<uint8_t*>(Block.Data);
  // Rows stop once their layer row passes y2, so a cut area leaves the block's lower rows
  // unwritten.
  for (int32_t r = 0; r < h && y1 + r * Step < y2; ++r) {
    // Every Step-th row of the area is read, since the area holds every row from y1 to y2.
    const uint8_t* pixels = &area[size_t(r) * Step * areaWidth * bpp];
    // The offset of the rect's first sample in the block: the row and column relative to
    // Block.Rect, times samples per pixel, plus the dummy planes before the first plane, all times
    // bytes per sample.
    uint8_t* samples = out + ((int64_t(Rect.Top - Block.Rect.Top + r) * Block.Width() + (Rect.Left - Block.Rect.Left)) *
                                  copy.Samples + Block.PreDummyPlanes) * copy.Bpc;
    copy.ToPlanes(pixels, samples, columns, Step);
  }
}

void TMosfilHost::WriteData(TDataBlock& Block, const TPIRect32& Rect) {
  if (FDstData == nullptr) return;
  int32_t bpp = 0, channels = 0;
  bool deep = false;
  PixelLayout(FDstData, bpp, deep, channels);
  // Pixels outside the selection's bounds keep their values: only the part inside is
  // read, changed and written.
  TPIRect32 target = Rect;
  // An intersection with the selection bounds: rect rows 0 to 64 with a selection over rows 30 to
  // 100 write only rows 30 to 64.
  if (FSelectionPresent)
    target = TPIRect32{std::max(Rect.Top, FSelectionBounds.Y1), std::max(Rect.Left, FSelectionBounds.X1),
                       std::min(Rect.Bottom, FSelectionBounds.Y2), std::min(Rect.Right, FSelectionBounds.X2)};
  const int32_t w = target.Right - target.Left, h = target.Bottom - target.Top;
  if (w <= 0 || h <= 0) return;
  const TPluginRect pluginRect{target.Left, target.Top, target.Right, target.Bottom};
  // Held rows go on only with the rows right below them over the same columns; any
  // other write first writes them, so every band reads the layer as the bands before
  // it left it.
  const bool holding = FSrcData != FDstData;
  // A band is below when it covers the same columns and starts exactly at the held bottom edge.
  const bool below = !FHeld.empty() && pluginRect.X1 == FHeldRect.X1 && pluginRect.X2 == FHeldRect.X2 &&
                     pluginRect.Y1 == FHeldRect.Y2;
  if (!below) WriteHeldRows();
  // The rows are merged where they are held, or in the scratch area.
  TByteBuffer& buffer = holding ? FHeld : FArea;
  // Held rows are appended after those already held, and a continuation has the same width, so
  // FHeld stays one row-major block over FHeldRect.
  const size_t start = holding ? buffer.size() : 0;
  buffer.resize(start + size_t(w) * h * bpp);
  uint8_t* area = buffer.data() + start;
  const TPlaneCopy copy{deep ? 2 : 1, bpp, Block.Samples(), Block.LoPlane, std::min({int32_t(Block.HiPlane), channels - 1, 3})};
  // The current pixels first, so channels the module does not deliver keep their
  // values; a block delivering every channel needs none of them.
  const bool everyChannel = copy.LoPlane == 0 && copy.LastPlane == channels - 1 && copy.Bpc * channels == bpp;
  if (!everyChannel) FDstData->GetArea(FDstData, pluginRect, area);
  const auto* in = static_cast<const uint8_t*>(Block.Data);
  for (int32_t r = 0; r < h; ++r) {
    const int32_t y = target.Top + r;
    // Samples are addressed by target's row and column inside the block, so a target shrunk by the
    // selection skips the block's outer samples.
    const uint8_t* samples = in + ((int64_t(y - Block.Rect.Top) * Block.Width() + (target.Left - Block.Rect.Left)) *
                                       copy.Samples + Block.PreDummyPlanes) * copy.Bpc;
    copy.FromPlanes(samples, area + size_t(r) * w * bpp, w);
  }
  if (!holding) {
    FDstData->SetArea(FDstData, pluginRect, area);
    return;
  }
  // A continuation stretches the held rect downward; otherwise holding starts afresh with this
  // band.
  FHeldRect = below ? TPluginRect{FHeldRect.X1, FHeldRect.Y1, FHeldRect.X2, pluginRect.Y2} : pluginRect;
  int32_t tileHeight = 0, tileWidth = 0;
  GetTileSize(tileHeight, tileWidth);
  // Held rows are written once their bottom reaches a multiple of the tile height: bands of 16
  // rows with 64-row tiles are written after the fourth band, at row 64. A tile height of 0 or
  // less writes every band.
  if (tileHeight <= 0 || FHeldRect.Y2 % tileHeight == 0) WriteHeldRows();
}

void TMosfilHost::WriteHeldRows() {
  if (FHeld.empty()) return;
  // Forgotten also when the write raises, so nothing is written twice; the memory
  // stays for the next rows.
  struct TForget {
    TMosfilHost& Host;
    ~TForget() { Host.DropHeldRows(); }
  } forget{*this};
  // All the held rows go to the layer in one SetArea call over FHeldRect.
  if (FDstData) FDstData->SetArea(FDstData, FHeldRect, FHeld.data());
}

void TMosfilHost::DropHeldRows() {
  FHeld.clear();
  FHeldRect = TPluginRect{};
}

}  // namespace velvorin::filter
