#pragma once
// The user's application-wide settings, kept in memory and stored in
// "Preferences.xml": one XML entry per group, one item per preference.
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/Value.h"
#include "services/xml/XMLParser.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TPreferencesGroup {
  General,
  UserInterface,
  Performance,
  FileHandling,
  TransparencyUnits,
  ProductUpdate,
  Painting,
  GuidesGrid,
  Tools
};
VELVORIN_ENUM_NAMES(TPreferencesGroup, "General", "UserInterface", "Performance", "FileHandling",
                    "TransparencyUnits", "ProductUpdate", "Painting", "GuidesGrid", "Tools");

// GetValue or SetValue of a deprecated entry, or SetValue with an empty value.
class EPreferencesNotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A preference text that is not of the form asked for.
class EPreferencesConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPreferencesXMLParser : public TXMLDocument<TCustomXMLParser, TPreferencesXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition();
};

class TPreferencesValue {
 public:
  TPreferencesGroup FGroup = TPreferencesGroup::General;
  TValue FDefault;
  TValue FValue;
};

class TPreferences : public IPreferences {
 public:
  TPreferences();

  bool LoadFrom(const std::string& FileName) override;
  bool SaveTo(const std::string& FileName) override;
  TValue GetValue(TPreferencesEntry Entry) override;
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override;

  // Entries whose names begin with "Deprecated" are neither stored nor offered.
  static bool IsDeprecated(TPreferencesEntry Entry);
  static TPreferencesGroup GroupOf(TPreferencesEntry Entry);
  // The lowest and highest MaxMemoryPercent taken from a file; the tile engine
  // cannot lock a single tile with a budget of nothing.
  static constexpr int32_t MinMemoryPercent = PreferenceRange(TPreferencesEntry::MaxMemoryPercent)->Min;
  static constexpr int32_t MaxMemoryPercent = PreferenceRange(TPreferencesEntry::MaxMemoryPercent)->Max;

 private:
  using Log = TLog<TPreferences>;
  TPreferencesValue& Stored(TPreferencesEntry Entry);
  // Readers on other threads call GetValue while the preferences dialog calls
  // SetValue on the main thread; the lock keeps them from seeing a value half
  // replaced.
  std::mutex FLock;
  std::map<TPreferencesEntry, TPreferencesValue> FEntries;
};

// The preference text RRGGBB of a colour.
TValue ColorRGB8ToValue(const TColorRGB8& Color);

// Typed readings of preference values.
struct TValueHelper {
  // The value as text (ValueText).
  static std::string AsText(const TValue& Value) { return ValueText(Value); }
  // EPreferencesConvertError "'%s' is not a valid TColorRGB8 value" unless the text
  // is exactly six hexadecimal digits RRGGBB.
  static TColorRGB8 AsColorRGB8(const TValue& Value);
  static TColorRGB8 AsColorRGB8Def(const TValue& Value, const TColorRGB8& Def);
  // The enumeration value named by the text (ValueAs); the caller's default for an
  // empty text or one that names no value.
  template <class T>
  static T AsEnum(const TValue& Value, T Def) {
    return ValueAs<T>(Value, Def);
  }
};

}  // namespace velvorin
