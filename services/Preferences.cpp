/*
 * Keeps each preference entry with its group, value and default in FEntries under FLock, seeded
 * from a static default table, and loads and saves them in an XML file keyed by group and entry
 * names. Loading reads each entry by the kind of its current value and clamps integers to their
 * range; saving collects the values under the lock and writes the file after releasing it. Entries
 * not in the table count as deprecated and make lookups throw. Colors are kept as six-digit hex
 * text and converted by the TValueHelper functions.
 */
#include "services/Preferences.h"

#include <algorithm>
#include <cstdio>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

using E = TPreferencesEntry;
using G = TPreferencesGroup;

// One row of the default table: the entry, the group it is stored under in the file, and its
// default value.
struct TPreferencesDefault {
  TPreferencesEntry Entry;
  TPreferencesGroup Group;
  TValue Default;
};

// The kind of TValue built here decides how LoadFrom reads the entry and how SaveTo writes it.
TValue Text(const char* S) { return TValue(std::string(S)); }
TValue Bool(bool B) { return TValue(B); }
TValue Int(int32_t I) { return TValue(I); }

// Every stored entry with its group and default, in index order. TempDir's default
// is filled in when the preferences are created.
std::vector<TPreferencesDefault> DefaultTable() {
  return {
      {E::TempDir, G::Performance, Text("")},
      {E::MaxMemoryPercent, G::Performance, Int(75)},
      {E::Style, G::UserInterface, Text("Dark")},
      {E::MemoryAllocator, G::Performance, Text("Caching")},
      {E::ExtendedErrorReporting, G::General, Bool(false)},
      {E::ScaleNewDocuments, G::UserInterface, Bool(true)},
      {E::HistoryCount, G::Performance, Int(40)},
      {E::LowerCaseFileExtension, G::FileHandling, Bool(true)},
      {E::BackupBeforeSaving, G::FileHandling, Bool(true)},
      {E::MRUCount, G::FileHandling, Int(20)},
      {E::DefaultUnit, G::TransparencyUnits, Text("Pixel")},
      {E::UseThirdMouseButton, G::Tools, Bool(true)},
      {E::AutomaticUpdate, G::ProductUpdate, Bool(true)},
      {E::UpdateChannel, G::ProductUpdate, Text("Release")},
      {E::UpdateVerbose, G::ProductUpdate, Bool(false)},
      {E::TransparencyGridSize, G::TransparencyUnits, Text("Default")},
      {E::TransparencyGridColor, G::TransparencyUnits, Text("Light")},
      {E::Logging, G::General, Bool(false)},
      {E::MouseWheelZoom, G::Tools, Bool(true)},
      {E::MouseWheelInvert, G::Tools, Bool(false)},
      {E::BrushOutlineStyle, G::Painting, Text("Precise")},
      {E::BrushOutlinePainting, G::Painting, Bool(true)},
      {E::MirrorColor, G::GuidesGrid, Text("90CC36")},
      {E::SnapToBounds, G::UserInterface, Bool(true)},
      {E::GridColor, G::GuidesGrid, Text("4A84FF")},
      {E::GridSize, G::GuidesGrid, Int(12)},
      {E::GuidesColor, G::GuidesGrid, Text("4AFFFF")},
      {E::BrushCursor, G::Painting, Text("Default")},
      {E::QuickInfo, G::UserInterface, Text("TopRight")},
      {E::PerspectiveGridHColor, G::GuidesGrid, Text("8080FF")},
      {E::PerspectiveGridVColor, G::GuidesGrid, Text("8000FF")},
      {E::TransformationFrame, G::Tools, Bool(true)},
      {E::ResampleQuality, G::General, Text("Linear")},
      {E::BrushSmoothing, G::Painting, Bool(true)},
      {E::BrushCloneSource, G::Painting, Bool(true)},
      {E::VLDCompatability, G::FileHandling, Bool(false)},
      {E::LanguageFile, G::UserInterface, Text("")},
      {E::Overscroll, G::General, Bool(true)},
      {E::ViewportLevels, G::Performance, Bool(true)},
      {E::DefaultOpenDir, G::FileHandling, Text("")},
      {E::DefaultSaveDir, G::FileHandling, Text("")},
      {E::ExportClipboard, G::General, Bool(true)},
      {E::ImportClipboard, G::General, Bool(true)},
      {E::RecoveryInfo, G::FileHandling, Bool(true)},
      {E::RecoveryInterval, G::FileHandling, Text("Every10Minutes")},
      {E::SavePalettesLayout, G::General, Bool(true)},
      {E::BrushFps, G::Performance, Int(30)},
      {E::MigratePresets, G::General, Bool(true)},
      {E::FilterHidePreview, G::UserInterface, Bool(true)},
      {E::FilterFullPreview, G::UserInterface, Bool(true)},
      {E::BrushIgnoreFirst, G::Painting, Bool(false)},
      {E::BrushLegacyResize, G::Painting, Bool(false)},
      {E::WindowClick, G::General, Text("NewDocument")},
      {E::FontPreview, G::General, Bool(true)},
      {E::WarningLayerLocked, G::General, Bool(true)},
      {E::WarningEmptyContent, G::General, Bool(true)},
      {E::WarningPurgeAll, G::General, Bool(true)},
      {E::WarningRecovery, G::General, Bool(true)},
      {E::WarningNoneSelected, G::General, Bool(true)},
      {E::WarningHiddenSelected, G::General, Bool(true)},
      {E::WarningSaveUnsupported, G::General, Bool(true)},
      {E::WarningOpenUnsupported, G::General, Bool(true)},
      {E::PaintCoreErrorReporting, G::General, Bool(true)},
      {E::MoveFps, G::Performance, Int(30)},
      {E::TransformationFps, G::Performance, Int(30)},
      {E::ToolCursor, G::Tools, Text("Default")},
      {E::BrushSmoothingFor, G::Painting, Text("MouseAndTablet")},
      {E::PenPressurePower, G::Painting, Int(100)},
      {E::PenPressureMin, G::Painting, Int(0)},
      {E::PenPressureMax, G::Painting, Int(100)},
      {E::PenTablet, G::Painting, Text("AutoDetect")},
      {E::UIFrameworkErrorReporting, G::General, Bool(false)},
      {E::IconStyle, G::UserInterface, Text("Filled")},
  };
}

// Built once on first use; later calls return the same table, whose order is the order GroupOf
// searches.
const std::vector<TPreferencesDefault>& Defaults() {
  static const std::vector<TPreferencesDefault> table = DefaultTable();
  return table;
}

// Case-insensitive prefix test: "DeprecatedFoo" starts with "deprecated", and a text shorter than
// the prefix never matches.
bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && xml::SameText(Text.substr(0, Prefix.size()), Prefix);
}

// Two must hold at least two characters; "4A" gives 4*16+10 = 74, and a non-hex digit gives false
// with Value untouched.
bool TryHexByte(std::string_view Two, uint8_t& Value) {
  const int hi = xml::HexDigit(Two[0]), lo = xml::HexDigit(Two[1]);
  if (hi < 0 || lo < 0) return false;
  Value = static_cast<uint8_t>(hi * 16 + lo);
  return true;
}

// Only six-character texts parse; "90CC36" gives R 144, G 204, B 54. Color is assigned only after
// all three bytes parse, so a failure leaves the caller's value unchanged.
bool TryAsColorRGB8(const TValue& Value, TColorRGB8& Color) {
  const std::string text = TValueHelper::AsText(Value);
  if (text.size() != 6) return false;
  TColorRGB8 c{};
  if (!TryHexByte(std::string_view(text).substr(0, 2), c.R) ||
      !TryHexByte(std::string_view(text).substr(2, 2), c.G) ||
      !TryHexByte(std::string_view(text).substr(4, 2), c.B))
    return false;
  Color = c;
  return true;
}

}  // namespace

TXMLDefinition TPreferencesXMLParser::GetDefinition() {
  // The comment carries the major and minor version, so it changes between versions while the name
  // stays fixed.
  return {Format("<!-- Velvorin %s Preferences -->", GetMajorMinorVersion()),
          "Velvorin-Preferences"};
}

TPreferences::TPreferences() {
  for (const auto& d : Defaults()) {
    TPreferencesValue v{d.Group, d.Default, d.Default};
    // The table's empty TempDir is replaced, as both default and value, by the platform temp
    // folder found at construction.
    if (d.Entry == E::TempDir) v.FDefault = v.FValue = TValue(GetTempFolder());
    FEntries.emplace(d.Entry, std::move(v));
  }
}

bool TPreferences::IsDeprecated(TPreferencesEntry Entry) {
  // Deprecation is decided only by the enumeration name beginning with Deprecated, in any case.
  return StartsWithNoCase(EnumName(Entry), "Deprecated");
}

TPreferencesGroup TPreferences::GroupOf(TPreferencesEntry Entry) {
  for (const auto& d : Defaults())
    if (d.Entry == Entry) return d.Group;
  // Entries missing from the table throw, as Stored does for entries missing from FEntries.
  throw EPreferencesNotSupported("Deprecated entry");
}

TPreferencesValue& TPreferences::Stored(TPreferencesEntry Entry) {
  const auto it = FEntries.find(Entry);
  if (it == FEntries.end()) throw EPreferencesNotSupported("Deprecated entry");
  return it->second;
}

bool TPreferences::LoadFrom(const std::string& FileName) {
  Log::Verbose("Loading preferences from %s", FileName);
  // A missing file leaves every value as it was and returns false.
  if (!FileExists(FileName)) {
    Log::Warning("Preferences file %s does not exist", FileName);
    return false;
  }
  try {
    TPreferencesXMLParser parser(FileName, true);
    std::lock_guard guard(FLock);
    for (auto& [entry, stored] : FEntries) {
      const std::string group = EnumName(stored.FGroup);
      const std::string name = EnumName(entry);
      TValue& value = stored.FValue;
      // Each entry is read by the kind of its current value; values of any other kind are skipped.
      if (IsString(value)) {
        // The current value is the fallback, so entries absent from the file keep what they had,
        // loaded or default.
        value = parser.ReadString(group, name, std::get<std::string>(value));
      } else if (IsBoolean(value)) {
        value = parser.ReadBool(group, name, std::get<bool>(value));
      } else if (IsInteger(value)) {
        int32_t i = parser.ReadInteger(group, name, std::get<int32_t>(value));
        // With a range of 10..100 and 500 in the file, the warning is logged and 100 is stored;
        // entries without a range take any integer.
        if (const auto range = PreferenceRange(entry); range && (i < range->Min || i > range->Max)) {
          Log::Warning("Preference %s: %d is outside %d..%d", name, i, range->Min, range->Max);
          i = std::clamp(i, range->Min, range->Max);
        }
        value = i;
      }
    }
    return true;
  } catch (const std::exception& e) {
    // Entries read before the exception keep their new values; the rest keep their old ones.
    Log::Error(e, Format("Unknown error loading preferences from %s", FileName));
    return false;
  }
}

bool TPreferences::SaveTo(const std::string& FileName) {
  Log::Verbose("Saving preferences to %s", FileName);
  try {
    TPreferencesXMLParser parser(FileName, false);
    // A unique_lock, so FLock can be released before the file is written.
    std::unique_lock guard(FLock);
    for (const auto& [entry, stored] : FEntries) {
      const std::string group = EnumName(stored.FGroup);
      const std::string name = EnumName(entry);
      const TValue& value = stored.FValue;
      // Booleans and integers are written as such; every other kind as the text from AsText.
      if (IsBoolean(value))
        parser.WriteBool(group, name, std::get<bool>(value));
      else if (IsInteger(value))
        parser.WriteInteger(group, name, std::get<int32_t>(value));
      else
        parser.WriteString(group, name, TValueHelper::AsText(value));
    }
    guard.unlock();
    // Runs after unlocking, so getters and setters are not held up by the file write.
    parser.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Unknown error saving preferences to %s", FileName));
    return false;
  }
}

TValue TPreferences::GetValue(TPreferencesEntry Entry) {
  std::lock_guard guard(FLock);
  return Stored(Entry).FValue;
}

void TPreferences::SetValue(TPreferencesEntry Entry, const TValue& Value) {
  std::lock_guard guard(FLock);
  TPreferencesValue& stored = Stored(Entry);
  // Stored runs first, so an unknown entry throws before the value is checked; any non-empty value
  // is accepted, so the stored kind may change.
  if (IsEmpty(Value)) throw EPreferencesNotSupported("Unsupported value type");
  stored.FValue = Value;
}

TValue ColorRGB8ToValue(const TColorRGB8& Color) {
  // Six hex digits and the terminator need seven bytes; {144, 204, 54} gives "90CC36".
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", Color.R, Color.G, Color.B);
  return TValue(std::string(text));
}

TColorRGB8 TValueHelper::AsColorRGB8(const TValue& Value) {
  TColorRGB8 color{};
  if (!TryAsColorRGB8(Value, color))
    throw EPreferencesConvertError(Format("'%s' is not a valid TColorRGB8 value", AsText(Value)));
  return color;
}

TColorRGB8 TValueHelper::AsColorRGB8Def(const TValue& Value, const TColorRGB8& Def) {
  TColorRGB8 color = Def;
  // The result is not needed: on failure color still holds Def, so the five-character "90CC3"
  // yields Def.
  TryAsColorRGB8(Value, color);
  return color;
}

}  // namespace velvorin
