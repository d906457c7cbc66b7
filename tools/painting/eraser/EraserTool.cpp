/*
 * Turns the eraser's six options into paint engine settings, stores them in session values and
 * applies option changes to the tool's brush outline. TEraserToolSettings holds the options.
 * TEraserToolPaintSettings reads them through a pointer each time it builds stroke or cursor
 * settings, so a changed option reaches the next build with no copying step. Stroke settings also
 * pull the current colors, a translated undo caption and whether the document carries impasto
 * depth, while cursor settings always leave depth out. Only the profile and size setters rebuild
 * the outline, for the document it currently shows.
 */
#include "tools/painting/eraser/EraserTool.h"

#include "document/DocumentData.h"
#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/SessionValues.h"

namespace velvorin {

bool TEraserToolSettings::GetByIndex(int Index) const {
  return Index == 0 ? SizePressure : Index == 1 ? OpacityPressure : false;
}

void TEraserToolSettings::SetByIndex(int Index, bool Value) {
  if (Index == 0) SizePressure = Value;
  if (Index == 1) OpacityPressure = Value;
}

// Each Read call is given the field and, for numbers, the accepted range. The test expects an
// opacity of "300" to leave 100 and a size pressure of "maybe" to leave true, while a size of
// "1200" is kept because only 0 to 65535 is checked.
void TEraserToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionEnum(Values, "Eraser.Profile", Profile);
  ReadSessionInteger(Values, "Eraser.Size", Size, 0, 65535);
  ReadSessionBoolean(Values, "Eraser.SizePressure", SizePressure);
  ReadSessionInteger(Values, "Eraser.Opacity", Opacity, 0, 255);
  ReadSessionBoolean(Values, "Eraser.OpacityPressure", OpacityPressure);
  ReadSessionBoolean(Values, "Eraser.Impasto", Impasto);
}

// All six keys are written every time, so a saved session holds a full set that LoadFromSession
// reads back field by field; the test expects Impasto true to be written as "-1".
void TEraserToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Eraser.Profile"] = EnumName(Profile);
  Values["Eraser.Size"] = std::to_string(Size);
  Values["Eraser.SizePressure"] = SessionBoolean(SizePressure);
  Values["Eraser.Opacity"] = std::to_string(Opacity);
  Values["Eraser.OpacityPressure"] = SessionBoolean(OpacityPressure);
  Values["Eraser.Impasto"] = SessionBoolean(Impasto);
}

TPaintCoreBrushSettings TEraserToolPaintSettings::BuildBrushSettings(bool ImpastoDocument) const {
  using C = TPaintCoreInputController;
  const TEraserToolSettings& o = *FSettings;
  // Every field set below overrides the defaults, so those parts of the eraser dab stay fixed
  // whatever DefaultBrushSettings returns.
  TPaintCoreBrushSettings b = DefaultBrushSettings();
  b.Size_Size = o.Size;
  b.Size_Controller = o.SizePressure ? C::Pressure : C::None;
  // Square is the only profile that changes the shape. The next line maps Soft to Soft, Hard to
  // PixelEdge and anything else, Square included, to Flat, so Square gives a flat-edged square
  // dab.
  b.Shape_Shape = o.Profile == TEraserToolProfile::Square ? TPaintCoreBrushShape::Square : TPaintCoreBrushShape::Circle;
  b.General_Profile = o.Profile == TEraserToolProfile::Soft   ? TPaintCoreBrushProfile::Soft
                      : o.Profile == TEraserToolProfile::Hard ? TPaintCoreBrushProfile::PixelEdge
                                                              : TPaintCoreBrushProfile::Flat;
  b.Opacity_Opacity = o.Opacity;
  b.Opacity_Controller = o.OpacityPressure ? C::Pressure : C::None;
  // Depth is erased only when both the option and the document allow it: Impasto on, on a document
  // without depth, still gives Color alone.
  b.Impasto_DrawTo = o.Impasto && ImpastoDocument ? TPaintCoreImpastoDrawTo::ColorAndDepth : TPaintCoreImpastoDrawTo::Color;
  b.Size_MinSize = 0;
  b.Size_ControllerInvert = false;
  b.Angle_Angle = 0;
  b.Angle_Controller = C::None;
  b.Angle_ControllerInvert = false;
  b.Angle_Range = 0;
  b.Shape_Ratio = 100;
  b.Spacing_Spacing = 25;
  b.Spacing_MinSpacing = 0;
  b.Jitter_Rate = 0;
  // Every controller set here other than size and opacity is None, so pressure reaches only those
  // two, and only when their options are on.
  b.Jitter_Controller = C::None;
  b.Jitter_ControllerInvert = false;
  b.Airbrush_Flow = 50;
  b.AirBrush_MinFlow = 0;
  b.AirBrush_Controller = C::None;
  b.AirBrush_ControllerInvert = false;
  b.Airbrush_Pressure = 50;
  b.Impasto_Method = TPaintCoreImpastoMethod::Delete;
  b.Impasto_Invert = false;
  b.Impasto_Depth = 50;
  b.Impasto_Smooth = 0;
  b.Impasto_DepthController = C::None;
  b.Impasto_DepthControllerInvert = false;
  b.Impasto_SmoothController = C::None;
  b.Impasto_SmoothControllerInvert = false;
  b.Well_Resat = 100;
  b.Well_Bleed = 0;
  b.Well_Dryout = 3000;
  b.Well_ResatController = C::None;
  b.Well_ResatControllerInvert = false;
  b.Well_BleedController = C::None;
  b.Well_BleedControllerInvert = false;
  b.Color_Clone = false;
  b.Color_CloneMode = TPaintCoreCloneMode::RepeatEdgePixels;
  b.Color_Variation = TPaintCoreColorVariation::HSL;
  b.Color_VariationA = b.Color_VariationB = b.Color_VariationC = 0;
  b.Color_Controller = C::None;
  b.Color_ControllerInvert = false;
  b.Clone_Mode = TPaintCoreCloneMode::SourceAreaOnly;
  b.General_Feature = 1;
  b.General_FeatureController = C::None;
  b.General_FeatureControllerInvert = false;
  b.General_BrushType = PaintCoreTypeID::Circular;
  b.General_BrushMethod = PaintCoreMethodID::Eraser;
  b.General_BrushCategory = 0;
  b.General_AntiAlias = true;
  b.General_PickupUnderlaying = true;
  b.Opacity_MinOpacity = 0;
  b.Opacity_ControllerInvert = false;
  b.Grain_Grain = 100;
  b.Grain_Controller = C::None;
  b.Grain_ControllerInvert = false;
  b.Grain_Randomize = false;
  b.HairyBrush_BristleSize = 2;
  b.HairyBrush_Clumpiness = 0;
  b.HairyBrush_BristleProfile = TPaintCoreBrushProfile::Dull;
  b.Coloring_Tolerance = 50;
  b.Coloring_BorderColor = TPaintCoreColoringBorderColor::Black;
  b.Stroke_Attribute = TPaintCoreStrokeAttribute::None;
  b.Stroke_Opacity = 100;
  b.Stroke_OpacityController = C::None;
  b.Stroke_OpacityControllerInvert = false;
  return b;
}

TPaintCorePaintSettings TEraserToolPaintSettings::GetPaintSettings(TDocumentData* Document) {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = Document;
  // Colors are copied only when a color service was given; otherwise the values from
  // DefaultPaintSettings stay.
  if (FColors) {
    settings.ForegroundColor = FColors->GetForegroundColor();
    settings.BackgroundColor = FColors->GetBackgroundColor();
  }
  settings.UndoCaption = FLocalization ? FLocalization->TranslateText("Eraser tool") : "Eraser tool";
  settings.UndoKind = THistoryEntryKind::EraserTool;
  // Each link is checked before HasImpasto, so a null document or one without data gets a
  // color-only dab.
  settings.BrushSettings = BuildBrushSettings(Document && Document->Data() && Document->Data()->HasImpasto());
  return settings;
}

TPaintCorePaintSettings TEraserToolPaintSettings::GetCursorSettings() {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  // Passing false means cursor settings never draw to depth, whatever the Impasto option is.
  settings.BrushSettings = BuildBrushSettings(false);
  return settings;
}

// Gives strokes played back from a recording the same caption and history kind as live strokes get
// in GetPaintSettings.
void TEraserToolEventsExecutor::SetUndo(TPaintCorePaintSettings& Settings) {
  Settings.UndoCaption = Translate("Eraser tool");
  Settings.UndoKind = THistoryEntryKind::EraserTool;
}

// Localization is copied, not moved, into the services because FPaintSettings needs it afterwards;
// the other pointers are used once and moved. FPaintSettings keeps the address of this tool's
// FSettings, which is declared before it.
TEraserTool::TEraserTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                         std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IQuickInfo> QuickInfo,
                         std::shared_ptr<ILocalization> Localization, std::shared_ptr<IColors> Colors,
                         std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
                         std::shared_ptr<IPenTablet> PenTablet, std::shared_ptr<IPreferences> Preferences)
    : TSimplePaintingTool(TServices{std::move(Documents), std::move(Messenger), std::move(PaintCore),
                                    std::move(Preferences), std::move(QuickInfo), Localization,
                                    std::move(UserInteraction), std::move(Frames), std::move(PenTablet)}),
      FPaintSettings(&FSettings, Localization, std::move(Colors)) {}

// An unchanged value returns early so the outline is not rebuilt for nothing.
void TEraserTool::SetProfile(TEraserToolProfile Value) {
  if (Value == FSettings.Profile) return;
  FSettings.Profile = Value;
  Outline().Rebuild(Outline().DocumentID());
}

void TEraserTool::SetSize(uint16_t Value) {
  if (Value == FSettings.Size) return;
  FSettings.Size = Value;
  Outline().Rebuild(Outline().DocumentID());
}

// Goes through the setters, so the outline is rebuilt only if profile or size actually change; the
// test expects a reset followed by a save to give "Soft" and "20".
void TEraserTool::Reset() {
  SetProfile(TEraserToolProfile::Soft);
  SetSize(20);
  SetSizePressure(true);
  SetOpacity(100);
  SetOpacityPressure(true);
  SetImpasto(true);
  TBaseTool::Reset();
}

void TEraserTool::LogFailure(const std::exception& E) {
  TLog<TEraserTool>::Error(E, "Failed to process point");
}

// The painting cursor preference picks the pixel or arrow cursor; any other choice shows the
// eraser's own cursor.
TCustomCursor TEraserTool::PaintCursor() {
  switch (ToolPreferences().Cursor()) {
    case TPaintingToolCursor::Pixel:
      return TCustomCursor::PaintingPixel;
    case TPaintingToolCursor::Arrow:
      return TCustomCursor::Arrow;
    default:
      return TCustomCursor::EraserTool;
  }
}

// Unlike SetSize, this always stores the size, sends TEraserToolSettingsChangedMessage and
// rebuilds the outline of the given document.
void TEraserTool::ResizeTo(int32_t DocumentID, int32_t Size) {
  FSettings.Size = static_cast<uint16_t>(Size);
  FMessenger->Send<TEraserToolSettingsChangedMessage>(this);
  Outline().Rebuild(DocumentID);
}

// The tool is registered as a singleton. The events item is tied to the eraser's events ID, so a
// recorded stroke is read back as a TEraserToolEventsItem.
void RegisterEraserToolTypes() {
  TTypesRegistry::Add<ITool, TEraserTool>("TEraserTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TEraserToolEventsExecutor>("TEraserToolEventsExecutor");
  RegisterEventsItem<TEraserToolEventsItem>(GetToolEventsItemType(TToolEventsID::Eraser));
}

}  // namespace velvorin
