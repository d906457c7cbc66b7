/*
 * Maps a brush variant definition to its XML file through one table of items. Each item names its
 * entry and item in the file, its kind, and how to get and set it, and both reading and writing
 * walk that table in order. The reader fills a TBrushVariantDefinition, using each field's current
 * value as the default. The writer puts every item into the file and saves it. The updater changes
 * single header items and saves on WriteFile or, if still unsaved, when destroyed. Brush-setting
 * items take their names, ranges and accessors from the paint engine's field table.
 */
#include "presets/brushes/BrushVariantXML.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "paintcore/BrushSettingFields.h"
#include "platform/Folders.h"
#include "presets/brushes/BrushId.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using D = TBrushVariantDefinition;
using TGetter = int32_t (*)(const D&);
using TSetter = void (*)(D&, int32_t);

// Picks the branch that ReadItem and WriteItem take for an item.
enum class TItemKind : uint8_t {
  Id,
  Name,
  Version,
  CapturedId,
  CapturedName,
  // The brush tool's input settings, described here.
  InputInteger,
  InputBoolean,
  // A field of the brush settings, described by the paint engine's field table.
  Setting
};

// Two Boolean settings default by the file's version.
enum class TVersionDefault : uint8_t { None, TrueAboveNine, TrueBelowSix };

// Get and Set are filled only for the input kinds, and Field only for Setting. Min and Max bound
// the input numbers and copy the field's range for settings.
struct TItem {
  std::string_view Entry;
  std::string_view Item;
  TItemKind Kind;
  TGetter Get = nullptr;
  TSetter Set = nullptr;
  int32_t Min = 0;
  int32_t Max = 0;
  const TBrushSettingField* Field = nullptr;
  TVersionDefault VersionDefault = TVersionDefault::None;
};

// Expands to two arguments, a getter lambda and a setter lambda for one Input field, converting
// through int32_t.
#define VV_INPUT(F)                                                             \
  [](const D& d) -> int32_t { return static_cast<int32_t>(d.Input.F); },        \
      [](D& d, int32_t v) { d.Input.F = static_cast<decltype(d.Input.F)>(v); }

TItem Number(std::string_view E, std::string_view I, TGetter G, TSetter S, int32_t Min, int32_t Max) {
  return {E, I, TItemKind::InputInteger, G, S, Min, Max};
}
TItem Flag(std::string_view E, std::string_view I, TGetter G, TSetter S) {
  return {E, I, TItemKind::InputBoolean, G, S, 0, 1};
}
// The file stores the field under the table's entry and item names.
TItem Setting(std::string_view FieldName) {
  // An unknown field name throws std::logic_error. Because the table is built on the first call to
  // Items, that call raises it.
  const TBrushSettingField* f = FindBrushSettingField(FieldName);
  if (!f) throw std::logic_error("No brush setting " + std::string(FieldName));
  TVersionDefault rule = TVersionDefault::None;
  // These are the only two fields whose default depends on the file's version; see VersionDefault.
  if (FieldName == "Jitter_ScaleWithSize") rule = TVersionDefault::TrueAboveNine;
  if (FieldName == "Color_VariationLegacy") rule = TVersionDefault::TrueBelowSix;
  return {f->Entry, f->Item, TItemKind::Setting, nullptr, nullptr, f->Min, f->Max, f, rule};
}

// Every item in the order of a newly written file.
const std::vector<TItem>& Items() {
  // Built once, on first use. Order matters: the version item comes before the settings whose
  // defaults depend on it, and General_BrushMethod comes before General_BrushCategory, which is
  // read and written against the method.
  static const std::vector<TItem> items = {
      {"variant-parameters", "variant-uid", TItemKind::Id},
      {"variant-parameters", "variant-name", TItemKind::Name},
      {"variant-parameters", "variant-version", TItemKind::Version},
      Flag("spacing-parameters", "spacing-continuousdraw", VV_INPUT(Continous)),
      Number("spacing-parameters", "spacing-continuousrate", VV_INPUT(ContinousRate), 20, 180),
      Setting("Spacing_Spacing"),
      Setting("Spacing_MinSpacing"),
      Flag("jitter-parameters", "jitter-drift", VV_INPUT(ContinousDrift)),
      Setting("Jitter_Rate"),
      Setting("Jitter_Controller"),
      Setting("Jitter_ControllerInvert"),
      Setting("Jitter_ScaleWithSize"),
      Number("stroke-parameters", "stroke-smoothing", VV_INPUT(Smoothing), 0, 100),
      Setting("Stroke_Attribute"),
      Setting("Stroke_Opacity"),
      {"general-parameters", "general-captureduid", TItemKind::CapturedId},
      {"general-parameters", "general-captured", TItemKind::CapturedName},
      Setting("General_BrushType"),
      Setting("General_BrushMethod"),
      Setting("General_BrushCategory"),
      Setting("General_AntiAlias"),
      Setting("General_PickupUnderlaying"),
      Setting("Opacity_Opacity"),
      Setting("Opacity_MinOpacity"),
      Setting("Grain_Grain"),
      Setting("Grain_Randomize"),
      Setting("Size_Size"),
      Setting("Size_MinSize"),
      Setting("Shape_Shape"),
      Setting("General_Feature"),
      Setting("General_Profile"),
      Setting("Size_Controller"),
      Setting("Size_ControllerInvert"),
      Setting("Angle_Controller"),
      Setting("Angle_ControllerInvert"),
      Setting("AirBrush_Controller"),
      Setting("AirBrush_ControllerInvert"),
      Setting("Impasto_DepthController"),
      Setting("Impasto_DepthControllerInvert"),
      Setting("Impasto_SmoothController"),
      Setting("Impasto_SmoothControllerInvert"),
      Setting("Color_Controller"),
      Setting("Color_ControllerInvert"),
      Setting("General_FeatureController"),
      Setting("General_FeatureControllerInvert"),
      Setting("ImageStamp_Controller"),
      Setting("ImageStamp_ControllerInvert"),
      Setting("Opacity_Controller"),
      Setting("Opacity_ControllerInvert"),
      Setting("Grain_Controller"),
      Setting("Grain_ControllerInvert"),
      Setting("Stroke_OpacityController"),
      Setting("Stroke_OpacityControllerInvert"),
      Setting("Water_FlowController"),
      Setting("Water_FlowControllerInvert"),
      Setting("Water_RateController"),
      Setting("Water_RateControllerInvert"),
      Setting("Angle_Angle"),
      Setting("Angle_Range"),
      Setting("Shape_Ratio"),
      Setting("Airbrush_Flow"),
      Setting("AirBrush_MinFlow"),
      Setting("Airbrush_Pressure"),
      Setting("Impasto_DrawTo"),
      Setting("Impasto_Method"),
      Setting("Impasto_Invert"),
      Setting("Impasto_Depth"),
      Setting("Impasto_Smooth"),
      Setting("Well_Resat"),
      Setting("Well_Bleed"),
      Setting("Well_Dryout"),
      Setting("Well_ResatController"),
      Setting("Well_ResatControllerInvert"),
      Setting("Well_BleedController"),
      Setting("Well_BleedControllerInvert"),
      Setting("Color_Clone"),
      Setting("Color_CloneMode"),
      Setting("Color_CloneMethod"),
      Setting("Clone_Mode"),
      Setting("Color_Variation"),
      Setting("Color_VariationA"),
      Setting("Color_VariationB"),
      Setting("Color_VariationC"),
      Setting("Color_VariationLegacy"),
      Setting("HairyBrush_BristleSize"),
      Setting("HairyBrush_Clumpiness"),
      Setting("HairyBrush_BristleProfile"),
      Setting("Coloring_Tolerance"),
      Setting("Coloring_BorderColor"),
      Setting("Water_Flow"),
      Setting("Water_Rate"),
      Setting("Water_Fringe"),
  };
  return items;
}

#undef VV_INPUT

// With a rule, the version alone decides and Default is ignored: version 10 gives true for
// TrueAboveNine, and version 6 gives false for TrueBelowSix. With no rule, Default is returned.
bool VersionDefault(TVersionDefault Rule, int32_t Version, bool Default) {
  switch (Rule) {
    case TVersionDefault::TrueAboveNine: return Version > 9;
    case TVersionDefault::TrueBelowSix: return Version < 6;
    default: return Default;
  }
}

// A brush setting from the file; its default is the field's current value.
int32_t ReadSetting(const TBrushVariantXMLParser& P, const TItem& I, const D& Def) {
  // Each kind uses the matching parser read, giving integers the field's range and enumerations
  // the field's value list.
  const TBrushSettingField& f = *I.Field;
  const int32_t current = f.Get(Def.Settings);
  switch (f.Kind) {
    case TBrushSettingKind::Integer: return P.ReadInteger(I.Entry, I.Item, current, f.Min, f.Max);
    case TBrushSettingKind::Boolean:
      return P.ReadBool(I.Entry, I.Item, VersionDefault(I.VersionDefault, Def.Version, current != 0)) ? 1 : 0;
    case TBrushSettingKind::Enumeration: return P.ReadEnumeration(f.Enumeration, I.Entry, I.Item, current);
    case TBrushSettingKind::BrushType: return P.ReadBrushType(I.Entry, I.Item, current);
    case TBrushSettingKind::BrushMethod: return P.ReadBrushMethod(I.Entry, I.Item, current);
    case TBrushSettingKind::BrushCategory:
      // The method item comes first in the list, so it is read already.
      return P.ReadBrushCategory(I.Entry, I.Item, Def.Settings.General_BrushMethod, current);
  }
  // Reached only for a kind that none of the cases lists.
  return current;
}

void WriteSetting(TBrushVariantXMLParser& P, const TItem& I, const D& Def) {
  const TBrushSettingField& f = *I.Field;
  // Writes the value held in the settings; booleans go out as true for any non-zero value.
  const int32_t value = f.Get(Def.Settings);
  switch (f.Kind) {
    case TBrushSettingKind::Integer:
      // Only the size is bounded on writing; other numbers go out as they are.
      P.WriteInteger(I.Entry, I.Item, f.Field == "Size_Size" ? std::clamp(value, f.Min, f.Max) : value);
      break;
    case TBrushSettingKind::Boolean: P.WriteBool(I.Entry, I.Item, value != 0); break;
    case TBrushSettingKind::Enumeration: P.WriteEnumeration(f.Enumeration, I.Entry, I.Item, value); break;
    case TBrushSettingKind::BrushType: P.WriteBrushType(I.Entry, I.Item, value); break;
    case TBrushSettingKind::BrushMethod: P.WriteBrushMethod(I.Entry, I.Item, value); break;
    case TBrushSettingKind::BrushCategory:
      // The category is written together with the method already in the settings.
      P.WriteBrushCategory(I.Entry, I.Item, Def.Settings.General_BrushMethod, value);
      break;
  }
}

// One item into the definition; its default is the field's current value.
void ReadItem(const TBrushVariantXMLParser& P, const TItem& I, D& Def) {
  switch (I.Kind) {
    case TItemKind::Id:
      // The current id is the default, which the reader's DefaultId constructor sets.
      Def.Id = P.ReadGUID(I.Entry, I.Item, Def.Id, false);
      break;
    case TItemKind::Name:
      // The name alone defaults to empty rather than to its current value.
      Def.Name = P.ReadString(I.Entry, I.Item, "");
      break;
    case TItemKind::Version:
      Def.Version = P.ReadInteger(I.Entry, I.Item, Def.Version);
      break;
    case TItemKind::CapturedId:
      Def.Presets.CapturedId = P.ReadGUID(I.Entry, I.Item, Def.Presets.CapturedId, true);
      break;
    case TItemKind::CapturedName:
      Def.Presets.CapturedName = P.ReadString(I.Entry, I.Item, Def.Presets.CapturedName);
      break;
    case TItemKind::InputInteger:
      // The item's own range is passed, for example 20..180 for the continuous rate and 0..100 for
      // smoothing.
      I.Set(Def, P.ReadInteger(I.Entry, I.Item, I.Get(Def), I.Min, I.Max));
      break;
    case TItemKind::InputBoolean:
      I.Set(Def, P.ReadBool(I.Entry, I.Item, I.Get(Def) != 0));
      break;
    case TItemKind::Setting:
      I.Field->Set(Def.Settings, ReadSetting(P, I, Def));
      break;
  }
}

void WriteItem(TBrushVariantXMLParser& P, const TItem& I, const D& Def) {
  switch (I.Kind) {
    case TItemKind::Id:
      P.WriteGUID(I.Entry, I.Item, Def.Id);
      break;
    case TItemKind::Name:
      P.WriteString(I.Entry, I.Item, Def.Name);
      break;
    case TItemKind::Version:
      // The current BrushDefinitionVersion is always written, whatever version was read.
      P.WriteInteger(I.Entry, I.Item, BrushDefinitionVersion);
      break;
    case TItemKind::CapturedId:
      P.WriteGUID(I.Entry, I.Item, Def.Presets.CapturedId);
      break;
    case TItemKind::CapturedName:
      // An existing name stays when the variant has none.
      if (!Def.Presets.CapturedName.empty()) P.WriteString(I.Entry, I.Item, Def.Presets.CapturedName);
      break;
    case TItemKind::InputInteger:
      P.WriteInteger(I.Entry, I.Item, I.Get(Def));
      break;
    case TItemKind::InputBoolean:
      P.WriteBool(I.Entry, I.Item, I.Get(Def) != 0);
      break;
    case TItemKind::Setting:
      WriteSetting(P, I, Def);
      break;
  }
}

constexpr std::string_view VariantEntry = "variant-parameters";
constexpr std::string_view GeneralEntry = "general-parameters";

}  // namespace

// --- TBrushVariantXMLReader ---

TBrushVariantXMLReader::TBrushVariantXMLReader(std::istream& Stream)
    : FParser(std::make_unique<TBrushVariantXMLParser>(Stream, true)) {}

TBrushVariantXMLReader::TBrushVariantXMLReader(std::istream& Stream, const TGUID& DefaultId)
    : TBrushVariantXMLReader(Stream) {
  // The default for variant-uid when the file has none.
  FDefinition.Id = DefaultId;
}

bool TBrushVariantXMLReader::ReadFile() {
  // A definition without a name is refused and leaves FDefinition untouched.
  if (FParser->ReadString(VariantEntry, "variant-name", "").empty()) return false;
  // Items are read into a copy, so an exception from one item leaves FDefinition as it was.
  TBrushVariantDefinition read = FDefinition;
  for (const TItem& item : Items()) ReadItem(*FParser, item, read);
  FDefinition = std::move(read);
  return true;
}

std::pair<TGUID, std::string> TBrushVariantXMLReader::ReadIdAndName(const std::string& FileName) {
  // A missing file or a read error gives an empty id and name.
  if (!FileExists(FileName)) return {};
  try {
    TBrushVariantXMLParser parser(FileName, true);
    return {parser.ReadGUID(VariantEntry, "variant-uid", TGUID{}, false),
            parser.ReadString(VariantEntry, "variant-name", "")};
  } catch (const std::exception& e) {
    TLog<TBrushVariantXMLReader>::Error(e, "Failed to load from " + FileName);
    return {};
  }
}

// --- TBrushVariantXMLWriter ---

TBrushVariantXMLWriter::TBrushVariantXMLWriter(const std::string& FileName)
    : FParser(std::make_unique<TBrushVariantXMLParser>(FileName, true)) {}

void TBrushVariantXMLWriter::WriteFile(const TGUID& Id, const std::string& Name, const TBrushVariantInput& Input,
                                       const TBrushVariantPresets& Presets,
                                       const TPaintCoreBrushSettings& Settings) {
  // The version is not taken from def, because WriteItem writes BrushDefinitionVersion.
  TBrushVariantDefinition def;
  def.Id = Id;
  def.Name = Name;
  def.Input = Input;
  def.Presets = Presets;
  def.Settings = Settings;
  for (const TItem& item : Items()) WriteItem(*FParser, item, def);
  // UpdateFile saves the changed document, and its errors propagate to the caller.
  FParser->UpdateFile();
}

// --- TBrushVariantXMLUpdater ---

TBrushVariantXMLUpdater::TBrushVariantXMLUpdater(const std::string& FileName)
    : FParser(std::make_unique<TBrushVariantXMLParser>(FileName, true)) {}

TBrushVariantXMLUpdater::~TBrushVariantXMLUpdater() {
  // Saves only changes that WriteFile has not saved yet. Errors are logged instead of raised
  // because a destructor must not throw.
  if (!FModified) return;
  try {
    FParser->UpdateFile();
  } catch (const std::exception& e) {
    TLog<TBrushVariantXMLUpdater>::Error(e, "Failed to save to " + FParser->XMLFileName());
  }
}

void TBrushVariantXMLUpdater::SetName(const std::string& NewName) {
  // Each setter changes only the parsed document and marks it for saving.
  FParser->WriteString(VariantEntry, "variant-name", NewName);
  FModified = true;
}

void TBrushVariantXMLUpdater::SetId(const TGUID& NewId) {
  FParser->WriteGUID(VariantEntry, "variant-uid", NewId);
  FModified = true;
}

void TBrushVariantXMLUpdater::SetCapturedId(const TGUID& NewId) {
  FParser->WriteGUID(GeneralEntry, "general-captureduid", NewId);
  FModified = true;
}

void TBrushVariantXMLUpdater::SetCaptured(const std::string& NewName) {
  FParser->WriteString(GeneralEntry, "general-captured", NewName);
  FModified = true;
}

void TBrushVariantXMLUpdater::WriteFile() {
  // Clearing the flag afterwards stops the destructor from saving again. If UpdateFile throws, the
  // flag stays set and the destructor tries once more.
  FParser->UpdateFile();
  FModified = false;
}

}  // namespace velvorin
