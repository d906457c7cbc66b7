#include "presets/brushes/BrushVariantXML.h"

#include <algorithm>
#include <array>

#include "platform/Folders.h"
#include "presets/brushes/BrushId.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using D = TBrushVariantDefinition;
using TGetter = int32_t (*)(const D&);
using TSetter = void (*)(D&, int32_t);

enum class TItemKind : uint8_t {
  Id,
  Name,
  Version,
  CapturedId,
  CapturedName,
  Integer,
  Boolean,
  Enumeration,
  BrushType,
  BrushMethod,
  BrushCategory
};

// Two Boolean items default by the file's version.
enum class TVersionDefault : uint8_t { None, TrueAboveNine, TrueBelowSix };

struct TItem {
  std::string_view Entry;
  std::string_view Item;
  TItemKind Kind;
  TGetter Get = nullptr;
  TSetter Set = nullptr;
  int32_t Min = 0;
  int32_t Max = 0;
  TBrushEnumKind Enumeration = TBrushEnumKind::Controller;
  TVersionDefault VersionDefault = TVersionDefault::None;
};

#define VV_FIELD(Record, F)                                                      \
  [](const D& d) -> int32_t { return static_cast<int32_t>(d.Record.F); },        \
      [](D& d, int32_t v) { d.Record.F = static_cast<decltype(d.Record.F)>(v); }
#define VV_SETTING(F) VV_FIELD(Settings, F)
#define VV_INPUT(F) VV_FIELD(Input, F)

constexpr TItemKind Int = TItemKind::Integer;
constexpr TItemKind Bool = TItemKind::Boolean;
constexpr TItemKind Named = TItemKind::Enumeration;
constexpr auto Controller = TBrushEnumKind::Controller;

TItem Number(std::string_view E, std::string_view I, TGetter G, TSetter S, int32_t Min, int32_t Max) {
  return {E, I, Int, G, S, Min, Max};
}
TItem Flag(std::string_view E, std::string_view I, TGetter G, TSetter S,
           TVersionDefault V = TVersionDefault::None) {
  return {E, I, Bool, G, S, 0, 1, Controller, V};
}
TItem Enum(std::string_view E, std::string_view I, TBrushEnumKind K, TGetter G, TSetter S) {
  return {E, I, Named, G, S, 0, 0, K};
}

// Every item in the order of a newly written file.
const std::vector<TItem>& Items() {
  static const std::vector<TItem> items = {
      {"variant-parameters", "variant-uid", TItemKind::Id},
      {"variant-parameters", "variant-name", TItemKind::Name},
      {"variant-parameters", "variant-version", TItemKind::Version},
      Flag("spacing-parameters", "spacing-continuousdraw", VV_INPUT(Continous)),
      Number("spacing-parameters", "spacing-continuousrate", VV_INPUT(ContinousRate), 20, 180),
      Number("spacing-parameters", "spacing-spacing", VV_SETTING(Spacing_Spacing), 1, 250),
      Number("spacing-parameters", "spacing-minspacing", VV_SETTING(Spacing_MinSpacing), 1, 20),
      Flag("jitter-parameters", "jitter-drift", VV_INPUT(ContinousDrift)),
      Number("jitter-parameters", "jitter-rate", VV_SETTING(Jitter_Rate), 0, 250),
      Enum("jitter-parameters", "jitter-controller", Controller, VV_SETTING(Jitter_Controller)),
      Flag("jitter-parameters", "jitter-invert", VV_SETTING(Jitter_ControllerInvert)),
      Flag("jitter-parameters", "jitter-scalewithsize", VV_SETTING(Jitter_ScaleWithSize),
           TVersionDefault::TrueAboveNine),
      Number("stroke-parameters", "stroke-smoothing", VV_INPUT(Smoothing), 0, 100),
      Enum("stroke-parameters", "stroke-mode", TBrushEnumKind::StrokeAttribute, VV_SETTING(Stroke_Attribute)),
      Number("stroke-parameters", "stroke-opacity", VV_SETTING(Stroke_Opacity), 1, 100),
      {"general-parameters", "general-captureduid", TItemKind::CapturedId},
      {"general-parameters", "general-captured", TItemKind::CapturedName},
      {"general-parameters", "general-brushtype", TItemKind::BrushType, VV_SETTING(General_BrushType)},
      {"general-parameters", "general-method", TItemKind::BrushMethod, VV_SETTING(General_BrushMethod)},
      {"general-parameters", "general-submethod", TItemKind::BrushCategory, VV_SETTING(General_BrushCategory)},
      Flag("general-parameters", "general-antialias", VV_SETTING(General_AntiAlias)),
      Flag("general-parameters", "general-pickupunderlaying", VV_SETTING(General_PickupUnderlaying)),
      Number("general-parameters", "general-opacity", VV_SETTING(Opacity_Opacity), 1, 100),
      Number("general-parameters", "general-minopacity", VV_SETTING(Opacity_MinOpacity), 0, 100),
      Number("general-parameters", "general-grain", VV_SETTING(Grain_Grain), 0, 100),
      Flag("general-parameters", "general-randomizegrain", VV_SETTING(Grain_Randomize)),
      Number("brush-parameters", "brush-size", VV_SETTING(Size_Size), 1, BrushDefinitionMaxSize),
      Number("brush-parameters", "brush-minsize", VV_SETTING(Size_MinSize), 0, 100),
      Enum("brush-parameters", "brush-look", TBrushEnumKind::BrushShape, VV_SETTING(Shape_Shape)),
      Number("brush-parameters", "brush-feature", VV_SETTING(General_Feature), 0, 20),
      Enum("brush-parameters", "brush-quality", TBrushEnumKind::BrushProfile, VV_SETTING(General_Profile)),
      Enum("input-options", "size-controller", Controller, VV_SETTING(Size_Controller)),
      Flag("input-options", "size-invert", VV_SETTING(Size_ControllerInvert)),
      Enum("input-options", "angle-controller", Controller, VV_SETTING(Angle_Controller)),
      Flag("input-options", "angle-invert", VV_SETTING(Angle_ControllerInvert)),
      Enum("input-options", "flow-controller", Controller, VV_SETTING(AirBrush_Controller)),
      Flag("input-options", "flow-invert", VV_SETTING(AirBrush_ControllerInvert)),
      Enum("input-options", "depth-controller", Controller, VV_SETTING(Impasto_DepthController)),
      Flag("input-options", "depth-invert", VV_SETTING(Impasto_DepthControllerInvert)),
      Enum("input-options", "smoothing-controller", Controller, VV_SETTING(Impasto_SmoothController)),
      Flag("input-options", "smoothing-invert", VV_SETTING(Impasto_SmoothControllerInvert)),
      Enum("input-options", "color-controller", Controller, VV_SETTING(Color_Controller)),
      Flag("input-options", "color-invert", VV_SETTING(Color_ControllerInvert)),
      Enum("input-options", "feature-controller", Controller, VV_SETTING(General_FeatureController)),
      Flag("input-options", "feature-invert", VV_SETTING(General_FeatureControllerInvert)),
      Enum("input-options", "imagestamp-controller", Controller, VV_SETTING(ImageStamp_Controller)),
      Flag("input-options", "imagestamp-invert", VV_SETTING(ImageStamp_ControllerInvert)),
      Enum("input-options", "opacity-controller", Controller, VV_SETTING(Opacity_Controller)),
      Flag("input-options", "opacity-invert", VV_SETTING(Opacity_ControllerInvert)),
      Enum("input-options", "grain-controller", Controller, VV_SETTING(Grain_Controller)),
      Flag("input-options", "grain-invert", VV_SETTING(Grain_ControllerInvert)),
      Enum("input-options", "strokeopacity-controller", Controller, VV_SETTING(Stroke_OpacityController)),
      Flag("input-options", "strokeopacity-invert", VV_SETTING(Stroke_OpacityControllerInvert)),
      Enum("input-options", "waterflow-controller", Controller, VV_SETTING(Water_FlowController)),
      Flag("input-options", "waterflow-invert", VV_SETTING(Water_FlowControllerInvert)),
      Enum("input-options", "waterrate-controller", Controller, VV_SETTING(Water_RateController)),
      Flag("input-options", "waterrate-invert", VV_SETTING(Water_RateControllerInvert)),
      Number("angle-parameters", "angle-angle", VV_SETTING(Angle_Angle), 0, 360),
      Number("angle-parameters", "angle-range", VV_SETTING(Angle_Range), 0, 360),
      Number("angle-parameters", "angle-ratio", VV_SETTING(Shape_Ratio), 1, 100),
      Number("airbrush-parameters", "airbrush-flow", VV_SETTING(Airbrush_Flow), 1, 100),
      Number("airbrush-parameters", "airbrush-minflow", VV_SETTING(AirBrush_MinFlow), 0, 100),
      Number("airbrush-parameters", "airbrush-pressure", VV_SETTING(Airbrush_Pressure), 1, 100),
      Enum("impasto-parameters", "impasto-drawto", TBrushEnumKind::ImpastoDrawTo, VV_SETTING(Impasto_DrawTo)),
      Enum("impasto-parameters", "impasto-method", TBrushEnumKind::ImpastoMethod, VV_SETTING(Impasto_Method)),
      Flag("impasto-parameters", "impasto-invert", VV_SETTING(Impasto_Invert)),
      Number("impasto-parameters", "impasto-depth", VV_SETTING(Impasto_Depth), 0, 100),
      Number("impasto-parameters", "impasto-smoothing", VV_SETTING(Impasto_Smooth), 0, 100),
      Number("well-parameters", "well-resaturation", VV_SETTING(Well_Resat), 0, 100),
      Number("well-parameters", "well-bleed", VV_SETTING(Well_Bleed), 0, 100),
      Number("well-parameters", "well-dryout", VV_SETTING(Well_Dryout), 1, 3000),
      Enum("well-parameters", "resaturation-controller", Controller, VV_SETTING(Well_ResatController)),
      Flag("well-parameters", "resaturation-invert", VV_SETTING(Well_ResatControllerInvert)),
      Enum("well-parameters", "bleed-controller", Controller, VV_SETTING(Well_BleedController)),
      Flag("well-parameters", "bleed-invert", VV_SETTING(Well_BleedControllerInvert)),
      Flag("cloning-parameters", "clone-color", VV_SETTING(Color_Clone)),
      Enum("cloning-parameters", "clone-colormode", TBrushEnumKind::CloneMode, VV_SETTING(Color_CloneMode)),
      Enum("cloning-parameters", "clone-colormethod", TBrushEnumKind::CloneColorMethod,
           VV_SETTING(Color_CloneMethod)),
      Enum("cloning-parameters", "clone-mode", TBrushEnumKind::CloneMode, VV_SETTING(Clone_Mode)),
      Enum("colorvariability-parameters", "colorvariability-type", TBrushEnumKind::ColorVariation,
           VV_SETTING(Color_Variation)),
      Number("colorvariability-parameters", "colorvariability-range1", VV_SETTING(Color_VariationA), 0, 100),
      Number("colorvariability-parameters", "colorvariability-range2", VV_SETTING(Color_VariationB), 0, 100),
      Number("colorvariability-parameters", "colorvariability-range3", VV_SETTING(Color_VariationC), 0, 100),
      Flag("colorvariability-parameters", "colorvariability-legacy", VV_SETTING(Color_VariationLegacy),
           TVersionDefault::TrueBelowSix),
      Number("bristle-parameters", "bristle-size", VV_SETTING(HairyBrush_BristleSize), 2, 50),
      Number("bristle-parameters", "bristle-clumpiness", VV_SETTING(HairyBrush_Clumpiness), 0, 50),
      Enum("bristle-parameters", "bristle-profile", TBrushEnumKind::BrushProfile,
           VV_SETTING(HairyBrush_BristleProfile)),
      Number("coloring-parameters", "coloring-tolerance", VV_SETTING(Coloring_Tolerance), 0, 100),
      Enum("coloring-parameters", "coloring-border", TBrushEnumKind::ColoringBorderColor,
           VV_SETTING(Coloring_BorderColor)),
      Number("water-parameters", "water-flow", VV_SETTING(Water_Flow), 0, 100),
      Number("water-parameters", "water-rate", VV_SETTING(Water_Rate), 1, 75),
      Number("water-parameters", "water-fringe", VV_SETTING(Water_Fringe), 0, 50),
  };
  return items;
}

#undef VV_INPUT
#undef VV_SETTING
#undef VV_FIELD

bool VersionDefault(TVersionDefault Rule, int32_t Version, bool Default) {
  switch (Rule) {
    case TVersionDefault::TrueAboveNine: return Version > 9;
    case TVersionDefault::TrueBelowSix: return Version < 6;
    default: return Default;
  }
}

// One item into the definition; its default is the field's current value.
void ReadItem(const TBrushVariantXMLParser& P, const TItem& I, D& Def) {
  switch (I.Kind) {
    case TItemKind::Id:
      Def.Id = P.ReadGUID(I.Entry, I.Item, Def.Id, false);
      break;
    case TItemKind::Name:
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
    case TItemKind::Integer:
      I.Set(Def, P.ReadInteger(I.Entry, I.Item, I.Get(Def), I.Min, I.Max));
      break;
    case TItemKind::Boolean:
      I.Set(Def, P.ReadBool(I.Entry, I.Item, VersionDefault(I.VersionDefault, Def.Version, I.Get(Def) != 0)));
      break;
    case TItemKind::Enumeration:
      I.Set(Def, P.ReadEnumeration(I.Enumeration, I.Entry, I.Item, I.Get(Def)));
      break;
    case TItemKind::BrushType:
      I.Set(Def, P.ReadBrushType(I.Entry, I.Item, I.Get(Def)));
      break;
    case TItemKind::BrushMethod:
      I.Set(Def, P.ReadBrushMethod(I.Entry, I.Item, I.Get(Def)));
      break;
    case TItemKind::BrushCategory:
      // The method item comes first in the table, so it is read already.
      I.Set(Def, P.ReadBrushCategory(I.Entry, I.Item, Def.Settings.General_BrushMethod, I.Get(Def)));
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
      P.WriteInteger(I.Entry, I.Item, BrushDefinitionVersion);
      break;
    case TItemKind::CapturedId:
      P.WriteGUID(I.Entry, I.Item, Def.Presets.CapturedId);
      break;
    case TItemKind::CapturedName:
      // An existing name stays when the variant has none.
      if (!Def.Presets.CapturedName.empty()) P.WriteString(I.Entry, I.Item, Def.Presets.CapturedName);
      break;
    case TItemKind::Integer:
      // Only the size is bounded on writing; other numbers go out as they are.
      P.WriteInteger(I.Entry, I.Item,
                     I.Item == "brush-size" ? std::clamp(I.Get(Def), I.Min, I.Max) : I.Get(Def));
      break;
    case TItemKind::Boolean:
      P.WriteBool(I.Entry, I.Item, I.Get(Def) != 0);
      break;
    case TItemKind::Enumeration:
      P.WriteEnumeration(I.Enumeration, I.Entry, I.Item, I.Get(Def));
      break;
    case TItemKind::BrushType:
      P.WriteBrushType(I.Entry, I.Item, I.Get(Def));
      break;
    case TItemKind::BrushMethod:
      P.WriteBrushMethod(I.Entry, I.Item, I.Get(Def));
      break;
    case TItemKind::BrushCategory:
      P.WriteBrushCategory(I.Entry, I.Item, Def.Settings.General_BrushMethod, I.Get(Def));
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
  FDefinition.Id = DefaultId;
}

bool TBrushVariantXMLReader::ReadFile() {
  if (FParser->ReadString(VariantEntry, "variant-name", "").empty()) return false;
  TBrushVariantDefinition read = FDefinition;
  for (const TItem& item : Items()) ReadItem(*FParser, item, read);
  FDefinition = std::move(read);
  return true;
}

std::pair<TGUID, std::string> TBrushVariantXMLReader::ReadIdAndName(const std::string& FileName) {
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
  TBrushVariantDefinition def;
  def.Id = Id;
  def.Name = Name;
  def.Input = Input;
  def.Presets = Presets;
  def.Settings = Settings;
  for (const TItem& item : Items()) WriteItem(*FParser, item, def);
  FParser->UpdateFile();
}

// --- TBrushVariantXMLUpdater ---

TBrushVariantXMLUpdater::TBrushVariantXMLUpdater(const std::string& FileName)
    : FParser(std::make_unique<TBrushVariantXMLParser>(FileName, true)) {}

TBrushVariantXMLUpdater::~TBrushVariantXMLUpdater() {
  if (!FModified) return;
  try {
    FParser->UpdateFile();
  } catch (const std::exception& e) {
    TLog<TBrushVariantXMLUpdater>::Error(e, "Failed to save to " + FParser->XMLFileName());
  }
}

void TBrushVariantXMLUpdater::SetName(const std::string& NewName) {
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
  FParser->UpdateFile();
  FModified = false;
}

}  // namespace velvorin
