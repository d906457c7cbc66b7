/*
 * Backs the settings storage block with a name-to-text map. The map is read from an XML file on
 * the first Get or Set after a Clear, and written back at Clear when anything changed. The block's
 * entries convert between that text and integers, strings and booleans, and reach the live factory
 * through an atomic pointer the constructor publishes. GetValue, SetValue and Clear hold FLock,
 * and Load runs only inside the first two.
 */
#include "pluginhost/blocks/SettingsStorageBlock.h"

#include <atomic>
#include <charconv>
#include <stdexcept>
#include <sys/stat.h>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginText.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

namespace {

std::atomic<TPluginSettingsStorageBlockFactory*> SettingsBlockFactory{nullptr};

TPluginSettingsStorageBlockFactory& Factory() {
  TPluginSettingsStorageBlockFactory* factory = SettingsBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No settings storage block");
  return *factory;
}

// All settings are read from and written to this one entry of the file.
constexpr const char* DataEntry = "Data";

class TPluginSettingsXMLParser : public TCustomXMLParser {
 public:
  TPluginSettingsXMLParser(const std::string& FileName, bool ParseFile)
      : TCustomXMLParser(Definition(), FileName, ParseFile) {
    SetStrictMode(true);
  }

 private:
  static TXMLDefinition Definition() {
    // The file's header comment carries the application's major and minor version.
    return TXMLDefinition{Format("<!-- Velvorin %d.%d Plugin Settings -->", GetMajorVersion(), GetMinorVersion()),
                          "Velvorin-Plugin-Settings"};
  }
};

// Only a whole decimal int32 parses: "42" and "-7" do, while "", "42x", " 42", "+42" and
// "99999999999" give Default.
int32_t ParseInteger(const std::string& Text, int32_t Default) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return error == std::errc() && end == Text.data() + Text.size() && !Text.empty() ? value : Default;
}

// Only ASCII letters change; adding 32 maps 'A' (65) to 'a' (97) and leaves every other byte
// alone.
std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return Text;
}

template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginSettingsStorageBlock>(Name, Failure, std::forward<TBody>(Body));
}

int32_t GetInteger(const char16_t* Name, int32_t Default) {
  // The name is not checked here; a missing setting reads as empty text and so gives Default.
  return Call("GetInteger", Default, [&] { return ParseInteger(Factory().GetValue(PluginText(Name)), Default); });
}

int32_t SetInteger(const char16_t* Name, int32_t Value) {
  return Call("SetInteger", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    const std::string name = PluginText(Name);
    if (!IsPluginSettingName(name)) return int32_t{PLG_RESULT_FAILED};
    Factory().SetValue(name, std::to_string(Value));
    return int32_t{PLG_RESULT_OK};
  });
}

const char16_t* GetString(const char16_t* Name, const char16_t* Default) {
  // Default is used only when the call fails; a missing setting comes back as empty text.
  return Call("GetString", Default,
              [&] { return Factory().StringBuffer().New(Factory().GetValue(PluginText(Name))); });
}

int32_t SetString(const char16_t* Name, const char16_t* Value) {
  return Call("SetString", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    const std::string name = PluginText(Name);
    if (!IsPluginSettingName(name)) return int32_t{PLG_RESULT_FAILED};
    Factory().SetValue(name, PluginText(Value));
    return int32_t{PLG_RESULT_OK};
  });
}

TPLGBool GetBool(const char16_t* Name, TPLGBool Default) {
  return Call("GetBool", Default, [&] {
    // Case is ignored, so TRUE and False are read as the words.
    const std::string text = Lower(Factory().GetValue(PluginText(Name)));
    if (text == "true") return TPLGBool{PLG_TRUE};
    if (text == "false") return TPLGBool{PLG_FALSE};
    // Text that is not an integer comes back as this marker and yields Default. So "yes" gives
    // Default, "-1" gives true and "0" gives false, and a stored -2147483641 also gives Default.
    const int32_t marker = INT32_MIN + 7;
    const int32_t value = ParseInteger(text, marker);
    if (value == marker) return Default != 0 ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
    return value != 0 ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
  });
}

int32_t SetBool(const char16_t* Name, TPLGBool Value) {
  return Call("SetBool", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    const std::string name = PluginText(Name);
    if (!IsPluginSettingName(name)) return int32_t{PLG_RESULT_FAILED};
    // True is stored as -1 and false as 0, which GetBool reads back through the integer path.
    Factory().SetValue(name, Value != 0 ? "-1" : "0");
    return int32_t{PLG_RESULT_OK};
  });
}

}  // namespace

bool IsPluginSettingName(const std::string& Name) {
  // Names are 1 to 256 bytes long; bytes of 128 and above pass, so UTF-8 names are allowed.
  if (Name.empty() || Name.size() > 256) return false;
  // Spaces, control bytes, DEL, '=', quotes, angle brackets, '&' and '/' are refused.
  for (unsigned char c : Name)
    if (c <= 32 || c == 127 || c == '=' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c == '/')
      return false;
  return true;
}

TPluginSettingsStorageBlockFactory::TPluginSettingsStorageBlockFactory(
    std::shared_ptr<IPluginHostStringBuffer> StringBuffer, std::string FileName)
    : FStringBuffer(std::move(StringBuffer)), FFileName(std::move(FileName)) {
  SettingsBlockFactory.store(this);
}

TPluginSettingsStorageBlockFactory::~TPluginSettingsStorageBlockFactory() {
  TPluginSettingsStorageBlockFactory* self = this;
  SettingsBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginSettingsStorageBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.GetInteger = GetInteger;
  FBlock.SetInteger = SetInteger;
  FBlock.GetString = GetString;
  FBlock.SetString = SetString;
  FBlock.GetBool = GetBool;
  FBlock.SetBool = SetBool;
}

std::string TPluginSettingsStorageBlockFactory::FileName() const {
  return FFileName.empty() ? PathCombine(GetUserDataFolder(), "Plugin Settings.xml") : FFileName;
}

void TPluginSettingsStorageBlockFactory::Load() {
  // Runs with FLock held; once loaded, the map is kept until Clear.
  if (FLoaded) return;
  const std::string file = FileName();
  struct stat st {};
  // A file that does not exist leaves the map empty yet marks it loaded, so stat is not tried
  // again before the next Clear.
  if (stat(file.c_str(), &st) == 0) {
    TPluginSettingsXMLParser parser(file, true);
    // Later duplicates replace earlier ones, and names that could not be written
    // back are left out, so one bad entry cannot spoil every plug-in's settings.
    if (const TXMLEntry* data = parser.GetEntry(DataEntry))
      for (const TXMLItem& item : data->FItems)
        if (IsPluginSettingName(item.FName)) FSettings[item.FName] = item.FValue;
  }
  FLoaded = true;
}

std::string TPluginSettingsStorageBlockFactory::GetValue(const std::string& Name) {
  std::lock_guard lock(FLock);
  Load();
  auto it = FSettings.find(Name);
  // An absent name reads as an empty string, the same as a value stored empty.
  return it == FSettings.end() ? std::string() : it->second;
}

void TPluginSettingsStorageBlockFactory::SetValue(const std::string& Name, const std::string& Value) {
  std::lock_guard lock(FLock);
  Load();
  FSettings[Name] = Value;
  // Every set marks the map modified, even when the value is unchanged.
  FModified = true;
}

void TPluginSettingsStorageBlockFactory::Clear() {
  std::lock_guard lock(FLock);
  if (FModified) {
    // A file that cannot be written keeps the values for the next call's end; the
    // host's end of call must not fail over it.
    try {
      TPluginSettingsXMLParser parser(FileName(), false);
      // The parser is opened without reading the file, and every map entry is written under the
      // Data entry.
      for (const auto& [name, value] : FSettings) parser.WriteString(DataEntry, name, value);
      parser.UpdateFile();
    } catch (const std::exception& e) {
      TLog<TPluginSettingsStorageBlock>::Error(e, "ReleaseSettings");
      return;
    }
  }
  // After a successful write, or when nothing changed, the map is dropped and the next Get or Set
  // reloads the file.
  FSettings.clear();
  FLoaded = false;
  FModified = false;
}

}  // namespace velvorin
