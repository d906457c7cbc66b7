/*
 * Defines the fixed table of Brush palette sections and the model that one section frame reads and
 * writes. Each row names either brush-setting fields, which the constructor looks up once and
 * keeps in FFields and FInvertFields in row order, or a byte of the variant's input record.
 * Refresh copies the active variant's settings, its input record and the feature set of its type;
 * Value, Items, Inverted and Enabled read only these copies. Change and ChangeInvert write through
 * the settings helper and then call Refresh. No write is made while UpdateCount is nonzero.
 */
#include "ui/tooloptions/brush/BrushSections.h"

#include <algorithm>

#include "ui/tooloptions/brush/BrushNames.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

namespace velvorin {

namespace {

using K = TBrushRowKind;
using R = TBrushRowRule;
using F = TPaintCoreFeature;
using I = TBrushInputField;

TBrushSectionRow Slider(std::string_view Name, std::string_view Caption, std::string_view Field, std::string_view Unit,
                        F Feature, R Rule = R::Feature) {
  // The braces fill the row in order: name, caption, kind, field, invert field, unit, rule and
  // feature, then the input field and the picker.
  return {Name, Caption, K::Slider, Field, {}, Unit, Rule, Feature};
}
TBrushSectionRow Check(std::string_view Name, std::string_view Caption, std::string_view Field, F Feature,
                       R Rule = R::Feature) {
  return {Name, Caption, K::Check, Field, {}, {}, Rule, Feature};
}
TBrushSectionRow Choice(std::string_view Name, std::string_view Caption, std::string_view Field, F Feature,
                        R Rule = R::Feature) {
  return {Name, Caption, K::Choice, Field, {}, {}, Rule, Feature};
}
// The expression of a value: its controller and invert flag.
TBrushSectionRow Expression(std::string_view Name, std::string_view Controller, std::string_view Invert, F Feature,
                            R Rule = R::Feature) {
  // Every expression row has the caption "Expression:"; Controller is the value's field and Invert
  // is the field behind the invert box.
  return {Name, "Expression:", K::Expression, Controller, Invert, {}, Rule, Feature};
}
TBrushSectionRow Input(std::string_view Name, std::string_view Caption, K Kind, I Field, std::string_view Unit,
                       R Rule) {
  // Input rows have no setting field. The Size feature stored here is never read for them, because
  // the Continous and Smoothing rules check only the brush type.
  return {Name, Caption, Kind, {}, {}, Unit, Rule, F::Size, Field};
}
// A preset box; the library's active item is its value, not a field of the record.
TBrushSectionRow Picker(std::string_view Name, std::string_view Caption, TBrushPresetPicker Picker, F Feature,
                        R Rule = R::Feature) {
  // A picker row has no field, so Value gives 0 and Items gives an empty list; the frame asks the
  // factory for its box instead.
  return {Name, Caption, K::Preset, {}, {}, {}, Rule, Feature, I::None, Picker};
}
// A separator has no field and the Always rule; the frame shows it whether or not a variant is
// active.
TBrushSectionRow Line(std::string_view Name) { return {Name, {}, K::Separator, {}, {}, {}, R::Always}; }

}  // namespace

const std::vector<TBrushSection>& BrushSections() {
  // The table is built once, on the first call, as a function-local static; the returned reference
  // stays valid for the rest of the program. Names and captions are string views of literals, and
  // setting fields are named by string and resolved later by each model. The Type row has the
  // Always rule, so the brush type can be changed whatever the type's features are. Row names such
  // as "BrushContinous" become the controls' object names.
  static const std::vector<TBrushSection> sections{
      {"General",
       "General",
       {{"BrushType", "Type:", K::Type, "General_BrushType", {}, {}, R::Always},
        {"BrushMethod", "Method:", K::Method, "General_BrushMethod", {}, {}, R::Feature, F::Method},
        {"BrushCategory", "Category:", K::Category, "General_BrushCategory", {}, {}, R::Feature, F::Category},
        Line("Separator1"),
        Slider("BrushOpacity", "Opacity:", "Opacity_Opacity", "%", F::Opacity),
        Slider("BrushOpacityMin", "Min Opacity:", "Opacity_MinOpacity", "%", F::Opacity),
        Expression("BrushExpressionOpacity", "Opacity_Controller", "Opacity_ControllerInvert", F::OpacityExpression),
        Line("Separator2"),
        Check("BrushAntiAliased", "Anti-aliased", "General_AntiAlias", F::AntiAlias)}},
      {"Size",
       "Size",
       {Choice("BrushProfile", "Profile:", "General_Profile", F::Profile),
        Picker("BrushCaptured", "Captured:", TBrushPresetPicker::Captured, F::Captured),
        Line("Separator1"),
        Slider("BrushSize", "Size:", "Size_Size", "", F::Size),
        Slider("BrushMinSize", "Min Size:", "Size_MinSize", "%", F::MinSize),
        Expression("BrushExpressionSize", "Size_Controller", "Size_ControllerInvert", F::SizeExpression),
        Line("Separator2"),
        Slider("BrushFeature", "Feature:", "General_Feature", "", F::Feature),
        Expression("BrushExpressionFeature", "General_FeatureController", "General_FeatureControllerInvert",
                   F::FeatureExpression)}},
      {"Grain",
       "Grain",
       {Picker("BrushGrainTexture", "Texture:", TBrushPresetPicker::Texture, F::Grain),
        Line("Separator1"),
        Slider("BrushGrain", "Grain:", "Grain_Grain", "%", F::Grain),
        Expression("BrushExpressionGrain", "Grain_Controller", "Grain_ControllerInvert", F::GrainExpression),
        Check("BrushGrainRandomize", "Randomize Texture", "Grain_Randomize", F::Grain)}},
      {"Angle",
       "Angle",
       {Slider("BrushShape", "Shape:", "Shape_Ratio", "%", F::Shape),
        Choice("BrushShapeLook", "Tip:", "Shape_Shape", F::Shape),
        Line("Separator1"),
        Slider("BrushAngle", "Angle:", "Angle_Angle", "°", F::Angle),
        Expression("BrushExpressionAngle", "Angle_Controller", "Angle_ControllerInvert", F::AngleExpression),
        Line("Separator2"),
        Slider("BrushAngleRange", "Range:", "Angle_Range", "°", F::Angle)}},
      {"Spacing",
       "Spacing",
       {Slider("BrushSpacing", "Spacing:", "Spacing_Spacing", "%", F::Spacing),
        Slider("BrushSpacingMin", "Min. Spacing:", "Spacing_MinSpacing", "%", F::Spacing),
        Line("Separator1"),
        Input("BrushContinous", "Continuous Time Deposition", K::Check, I::Continous, "", R::Continous),
        Input("BrushContinousRate", "Continous Rate:", K::Slider, I::ContinousRate, "%", R::Continous),
        Input("BrushContinousDrift", "Drift w/ Continous Time Deposition", K::Check, I::ContinousDrift, "", R::Continous)}},
      {"Stroke",
       "Stroke",
       {Input("BrushSmoothing", "Smoothing:", K::Slider, I::Smoothing, "%", R::Smoothing),
        Line("Separator1"),
        Choice("BrushMergeMode", "Merge Mode:", "Stroke_Attribute", F::StrokeAttribute),
        Slider("BrushMergeOpacity", "Merge Opacity:", "Stroke_Opacity", "%", F::StrokeAttribute),
        Expression("BrushExpressionMergeOpacity", "Stroke_OpacityController", "Stroke_OpacityControllerInvert",
                   F::StrokeAttributeExpression)}},
      {"Blending",
       "Blending",
       {Slider("BrushResat", "Resaturation:", "Well_Resat", "%", F::Resat),
        Expression("BrushExpressionResat", "Well_ResatController", "Well_ResatControllerInvert", F::ResatExpression),
        Line("Separator1"),
        Slider("BrushBleed", "Bleed:", "Well_Bleed", "%", F::Bleed),
        Expression("BrushExpressionBleed", "Well_BleedController", "Well_BleedControllerInvert", F::BleedExpression),
        Line("Separator2"),
        Slider("BrushDryout", "Dryout:", "Well_Dryout", "", F::Dryout),
        Check("BrushPickupUnderlaying", "Enhanced Layer Blending", "General_PickupUnderlaying",
              F::PickupUnderlaying)}},
      {"Color",
       "Color",
       {Choice("BrushColorVariation", "Color Variability:", "Color_Variation", F::ColorVariation),
        Slider("BrushColorVariationA", "± H:", "Color_VariationA", "%", F::ColorVariation),
        Slider("BrushColorVariationB", "± S:", "Color_VariationB", "%", F::ColorVariation),
        Slider("BrushColorVariationC", "± L:", "Color_VariationC", "%", F::ColorVariation),
        Expression("BrushExpressionColorVariation", "Color_Controller", "Color_ControllerInvert", F::ColorVariation),
        Picker("BrushGradient", "Gradient:", TBrushPresetPicker::Gradient, F::ColorVariation, R::GradientVariation),
        Check("BrushColorVariationLegacy", "Legacy Color Variability", "Color_VariationLegacy", F::ColorVariation)}},
      {"Jitter",
       "Jitter",
       {Slider("BrushJitter", "Jitter:", "Jitter_Rate", "%", F::Jitter),
        Expression("BrushExpressionJitter", "Jitter_Controller", "Jitter_ControllerInvert", F::JitterExpression),
        Check("BrushJitterScaleWithSize", "Scale Jitter with Size", "Jitter_ScaleWithSize", F::Jitter)}},
      {"Clone",
       "Clone",
       {Choice("BrushCloneMode", "Mode:", "Clone_Mode", F::Method, R::CloneMethod),
        Check("BrushSetColorClone", "Clone Color", "Color_Clone", F::CloneColor),
        Choice("BrushColorCloneMode", "Color Mode:", "Color_CloneMode", F::CloneColor, R::ColorClone),
        Choice("BrushColorCloneMethod", "Color Method:", "Color_CloneMethod", F::CloneColor, R::ColorClone)}},
      {"Impasto",
       "Impasto",
       {Choice("BrushDrawTo", "Draw To:", "Impasto_DrawTo", F::Impasto),
        Choice("BrushImpastoMethod", "Method:", "Impasto_Method", F::ImpastoMethod, R::Depth),
        Check("BrushImpastoMethodInvert", "Invert", "Impasto_Invert", F::ImpastoMethod, R::Depth),
        Line("Separator1"),
        Slider("BrushImpastoDepth", "Depth:", "Impasto_Depth", "%", F::ImpastoDepth, R::Depth),
        Expression("BrushExpressionImpastoDepth", "Impasto_DepthController", "Impasto_DepthControllerInvert",
                   F::ImpastoExpression, R::Depth),
        Line("Separator2"),
        Slider("BrushImpastoSmooth", "Smoothing:", "Impasto_Smooth", "%", F::Smooth, R::Depth),
        Expression("BrushExpressionImpastoSmooth", "Impasto_SmoothController", "Impasto_SmoothControllerInvert",
                   F::Smooth, R::Depth)}},
      {"Imagestamp",
       "Imagestamp",
       {Picker("BrushImagestamp", "Imagestamp:", TBrushPresetPicker::Imagestamp, F::Imagestamp),
        Expression("BrushExpressionImagestamp", "ImageStamp_Controller", "ImageStamp_ControllerInvert",
                   F::ImagestampExpression)}},
      {"Airbrush",
       "Airbrush",
       {Slider("BrushAirbrushFlow", "Flow:", "Airbrush_Flow", "%", F::Flow),
        Slider("BrushAirbrushFlowMin", "Min Flow:", "AirBrush_MinFlow", "%", F::Flow),
        Expression("BrushExpressionAirbrushFlow", "AirBrush_Controller", "AirBrush_ControllerInvert",
                   F::AirbrushExpression),
        Line("Separator1"),
        Slider("BrushAirbrushPressure", "Pressure:", "Airbrush_Pressure", "%", F::Pressure)}},
      {"Bristles",
       "Bristles",
       {Slider("BrushBristlesSize", "Size:", "HairyBrush_BristleSize", "", F::Bristles),
        Choice("BrushBristlesProfile", "Profile:", "HairyBrush_BristleProfile", F::Bristles),
        Slider("BrushBristlesClumpiness", "Clumpiness:", "HairyBrush_Clumpiness", "%", F::Bristles)}},
      {"Colorize",
       "Colorize",
       {Choice("BrushColoringColor", "Outline Color:", "Coloring_BorderColor", F::Coloring),
        Slider("BrushColoringTolerance", "Tolerance:", "Coloring_Tolerance", "%", F::Coloring)}},
      {"Water",
       "Water",
       {Slider("BrushWaterFlow", "Flow:", "Water_Flow", "%", F::Water),
        Expression("BrushExpressionWaterFlow", "Water_FlowController", "Water_FlowControllerInvert",
                   F::WaterExpression),
        Line("Separator1"),
        Slider("BrushWaterRate", "Rate:", "Water_Rate", "%", F::Water),
        Expression("BrushExpressionWaterRate", "Water_RateController", "Water_RateControllerInvert",
                   F::WaterExpression),
        Line("Separator2"),
        Slider("BrushWaterFringe", "Fringe:", "Water_Fringe", "%", F::Water)}},
  };
  // Sections and rows appear in this order in the palette.
  return sections;
}

// The ranges the brush definition files allow for the input record.
TBrushInputRange BrushInputRange(TBrushInputField Field) {
  // Each range pairs its bounds with that field's value in the default input record.
  const TBrushVariantInput defaults = DefaultBrushVariantInput();
  switch (Field) {
    case TBrushInputField::Continous:
      // Continous and ContinousDrift are flags (0 or 1), ContinousRate runs from 20 to 180, and
      // Smoothing runs from 0 to 100.
      return {0, 1, defaults.Continous};
    case TBrushInputField::ContinousRate:
      return {20, 180, defaults.ContinousRate};
    case TBrushInputField::ContinousDrift:
      return {0, 1, defaults.ContinousDrift};
    case TBrushInputField::Smoothing:
      return {0, 100, defaults.Smoothing};
    case TBrushInputField::None:
      break;
  }
  // A row with no input field gets the empty range 0 to 0, which is what Min and Max give for
  // picker rows.
  return {0, 0, 0};
}

namespace {

// Points into the record passed in; it is null for None, so callers use it only for rows whose
// Input is set.
uint8_t* InputByte(TBrushVariantInput& Input, TBrushInputField Field) {
  switch (Field) {
    case TBrushInputField::Continous:
      return &Input.Continous;
    case TBrushInputField::ContinousRate:
      return &Input.ContinousRate;
    case TBrushInputField::ContinousDrift:
      return &Input.ContinousDrift;
    case TBrushInputField::Smoothing:
      return &Input.Smoothing;
    case TBrushInputField::None:
      break;
  }
  return nullptr;
}

}  // namespace

TBrushSectionModel::TBrushSectionModel(const TBrushSection& Section, std::shared_ptr<TBrushSettingsHelper> Settings,
                                       std::shared_ptr<TBrushTypeHelper> Types,
                                       std::shared_ptr<TBrushMethodHelper> Methods,
                                       std::shared_ptr<TBrushCategoryHistory> History)
    : FSection(Section),
      FHelper(std::move(Settings)),
      FTypes(std::move(Types)),
      FMethods(std::move(Methods)),
      FHistory(std::move(History)),
      FSettings(DefaultBrushSettings()),
      FInput(DefaultBrushVariantInput()) {
  for (const TBrushSectionRow& row : FSection.Rows) {
    // Rows without a field name get null, so both vectors stay the same length as the rows and
    // share their indices.
    FFields.push_back(row.Field.empty() ? nullptr : FindBrushSettingField(row.Field));
    FInvertFields.push_back(row.InvertField.empty() ? nullptr : FindBrushSettingField(row.InvertField));
  }
  // The type and method names are updated before the first Refresh and before any index lookup.
  if (FTypes) FTypes->UpdateNames();
  if (FMethods) FMethods->UpdateNames();
  // Reads the active variant at once, so Value and Enabled give real answers before any frame
  // exists.
  Refresh();
}

int32_t TBrushSectionModel::Min(size_t Index) const {
  // A row's setting field decides its range; otherwise the input record's range applies, for
  // example 20 to 180 for ContinousRate.
  if (const TBrushSettingField* field = Field(Index)) return field->Min;
  return BrushInputRange(Row(Index).Input).Min;
}

int32_t TBrushSectionModel::Max(size_t Index) const {
  if (const TBrushSettingField* field = Field(Index)) return field->Max;
  return BrushInputRange(Row(Index).Input).Max;
}

std::vector<std::string> TBrushSectionModel::Items(size_t Index) {
  const TBrushSectionRow& row = Row(Index);
  switch (row.Kind) {
    case K::Type:
      // Type and method lists are rebuilt by their helpers on each call; without a helper the list
      // is empty.
      return FTypes ? FTypes->UpdateNames() : std::vector<std::string>{};
    case K::Method:
      return FMethods ? FMethods->UpdateNames() : std::vector<std::string>{};
    case K::Category:
      // Categories come from the method held in FSettings, so the list changes once a new method
      // has been read back by Refresh.
      return TBrushCategoryHelper::Names(FSettings.General_BrushMethod);
    case K::Choice:
    case K::Expression:
      // An expression row's list comes from the enumeration of its controller field.
      if (const TBrushSettingField* field = Field(Index)) return BrushEnumCaptions(field->Enumeration);
      return {};
    default:
      return {};
  }
}

bool TBrushSectionModel::Refresh() {
  // FHasVariant is false without a helper or when GetSettings fails; the settings are reset to the
  // defaults only when there is no helper.
  FHasVariant = FHelper && FHelper->GetSettings(FSettings);
  if (!FHelper) FSettings = DefaultBrushSettings();
  // The input record is read even when GetSettings failed.
  if (FHelper) FHelper->GetInput(FInput);
  // Without a type helper the feature set is empty, so every row with the Feature rule is
  // disabled.
  FFeatures = FTypes ? FTypes->GetFeatures(FSettings) : TPaintCoreFeatures{};
  return FHasVariant;
}

int32_t TBrushSectionModel::Value(size_t Index) const {
  const TBrushSectionRow& row = Row(Index);
  if (row.Input != TBrushInputField::None) {
    // The record is copied because InputByte needs a record it can write to, and this method is
    // const.
    TBrushVariantInput input = FInput;
    return *InputByte(input, row.Input);
  }
  const TBrushSettingField* field = Field(Index);
  if (!field) return 0;
  const int32_t value = field->Get(FSettings);
  switch (row.Kind) {
    case K::Type:
      // Types and methods are stored as IDs but shown as list indices; without a helper the index
      // is −1.
      return FTypes ? FTypes->IDToIndex(value) : -1;
    case K::Method:
      return FMethods ? FMethods->IDToIndex(value) : -1;
    default:
      return value;
  }
}

bool TBrushSectionModel::Inverted(size_t Index) const {
  const TBrushSettingField* invert = InvertField(Index);
  // Any nonzero stored value counts as inverted.
  return invert && invert->Get(FSettings) != 0;
}

bool TBrushSectionModel::Enabled(size_t Index) const {
  // Without an active variant every row is disabled; the frame keeps separators enabled by itself.
  if (!FHasVariant) return false;
  const TBrushSectionRow& row = Row(Index);
  const auto has = [this](F Feature) { return FFeatures.Contains(Feature); };
  switch (row.Rule) {
    case R::Always:
      return true;
    case R::Feature:
      return has(row.Feature);
    case R::Depth:
      // Depth rows need impasto that draws to something other than color only, the Impasto feature
      // and the row's own feature.
      return FSettings.Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color && has(F::Impasto) && has(row.Feature);
    case R::CloneMethod:
      // The clone mode row depends on the method being Clone and on the Method feature.
      return FSettings.General_BrushMethod == PaintCoreMethodID::Clone && has(F::Method);
    case R::ColorClone:
      return FSettings.Color_Clone != 0 && has(row.Feature);
    case R::GradientVariation:
      // The gradient picker is enabled only while color variability is set to Gradient.
      return has(F::ColorVariation) && FSettings.Color_Variation == TPaintCoreColorVariation::Gradient;
    case R::Continous:
      // Input rows depend only on the brush type, not on the feature set.
      return TBrushTypeHelper::SupportsContinousInput(FSettings.General_BrushType);
    case R::Smoothing:
      return TBrushTypeHelper::SupportsSmoothingInput(FSettings.General_BrushType);
  }
  // Reached only for a rule value that no case above handles.
  return false;
}

bool TBrushSectionModel::Change(size_t Index, int32_t Value) {
  // Nothing is written while UpdateCount is raised, without a helper, or for an index past the
  // last row.
  if (UpdateCount != 0 || !FHelper || Index >= RowCount()) return false;
  const TBrushSectionRow& row = Row(Index);
  if (row.Input != TBrushInputField::None) {
    const TBrushInputRange range = BrushInputRange(row.Input);
    // The value is clamped into the input range and then narrowed to a byte: a rate of 250 stores
    // 180, and −5 stores 20.
    const auto value = static_cast<uint8_t>(std::clamp(Value, range.Min, range.Max));
    const TBrushInputField input = row.Input;
    // The lambda captures copies of the field and the value, so it does not depend on this row or
    // on the caller's argument.
    FHelper->UpdateInput(UpdateCount, [input, value](TBrushVariantInput& I) { *InputByte(I, input) = value; });
    Refresh();
    return true;
  }
  const TBrushSettingField* field = Field(Index);
  if (!field) return false;
  int32_t stored = Value;
  if (row.Kind == K::Type) {
    // A negative index, such as −1 from a list with no selection, is rejected.
    if (!FTypes || Value < 0) return false;
    stored = FTypes->IndexToID(Value);
  } else if (row.Kind == K::Method) {
    if (!FMethods || Value < 0) return false;
    stored = FMethods->IndexToID(Value);
  } else if (row.Kind == K::Category) {
    // The index must fall inside the current method's categories; with 3 names only 0, 1 and 2 are
    // accepted.
    if (Value < 0 || Value >= static_cast<int32_t>(TBrushCategoryHelper::Names(FSettings.General_BrushMethod).size()))
      return false;
  } else {
    // Other kinds go through the field's own Limited before they are stored.
    stored = field->Limited(Value);
  }
  const bool methodChange = row.Kind == K::Method;
  auto history = FHistory;
  FHelper->UpdateSettings(UpdateCount, [field, stored, methodChange, history](TPaintCoreBrushSettings& S) {
    // A new method goes back to the category last chosen for it (its first one the
    // first time), and the old method's category is remembered.
    if (methodChange && history) history->SetActive(S.General_BrushMethod, S.General_BrushCategory);
    // This runs after SetActive has read the old method from S; in the reverse order the new
    // method would be remembered under the old category.
    field->Set(S, stored);
    // Without a history the category goes back to 0.
    if (methodChange) S.General_BrushCategory = history ? history->GetActive(stored) : 0;
  });
  // Rereads the variant, so the new method's categories and the features of a new type show
  // through Items and Enabled.
  Refresh();
  return true;
}

bool TBrushSectionModel::ChangeInvert(size_t Index, bool Value) {
  if (UpdateCount != 0 || !FHelper) return false;
  const TBrushSettingField* invert = InvertField(Index);
  if (!invert) return false;
  // The check state is stored as 1 or 0.
  FHelper->UpdateSettings(UpdateCount, [invert, Value](TPaintCoreBrushSettings& S) { invert->Set(S, Value ? 1 : 0); });
  Refresh();
  return true;
}

}  // namespace velvorin
