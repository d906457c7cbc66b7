/*
 * Settings for the stamp (clone) tool are kept in the session by key, and the clone source
 * document is resolved by ID. The stamp settings are turned into a full paint core brush for the
 * clone method. Pressing the tool's own gesture stores the source document and a position taken
 * relative to the document's centre. Each stroke's paint settings then read that source again with
 * the destination unset, so copying restarts from the source point. IsValid refreshes the cached
 * source document that GetPaintSettings uses, so it must be called first for the cache to be
 * current. Registration adds the tool as a singleton, its replay executor and its events item.
 */
#include "tools/painting/stamp/StampTool.h"

#include "document/DocumentData.h"
#include "files/events/Factory.h"
#include "paintcore/BrushEnumerations.h"
#include "paintcore/Clone.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/SessionValues.h"

namespace velvorin {

namespace {

// The session keeps the clone mode by its enumerator name.
void ReadCloneMode(const TSessionValues& Values, TPaintCoreCloneMode& Mode) {
  const auto it = Values.find("Stamp.Mode");
  // A missing key leaves the current mode unchanged.
  if (it == Values.end()) return;
  // A name that FindBrushEnumName does not know gives a negative value, which also leaves the mode
  // unchanged.
  if (const int32_t value = FindBrushEnumName(TBrushEnumKind::CloneMode, it->second); value >= 0)
    Mode = static_cast<TPaintCoreCloneMode>(value);
}

std::string CloneModeName(TPaintCoreCloneMode Mode) {
  const auto modes = BrushEnumValues(TBrushEnumKind::CloneMode);
  const auto mode = static_cast<size_t>(Mode);
  // A mode whose index is outside the list of names is saved under the first entry's name.
  return std::string(modes[mode < modes.size() ? mode : 0].Name);
}

}  // namespace

void TStampToolSettings::LoadFromSession(const TSessionValues& Values) {
  // Each reader is given a key, and the integer readers also take a lower and upper bound.
  ReadSessionEnum(Values, "Stamp.Profile", Profile);
  ReadSessionInteger(Values, "Stamp.Size", Size, 0, 65535);
  ReadSessionBoolean(Values, "Stamp.SizePressure", SizePressure);
  ReadSessionInteger(Values, "Stamp.Opacity", Opacity, 0, 255);
  ReadSessionBoolean(Values, "Stamp.OpacityPressure", OpacityPressure);
  ReadSessionInteger(Values, "Stamp.Jitter", Jitter, 0, 255);
  ReadCloneMode(Values, Mode);
}

void TStampToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Stamp.Profile"] = EnumName(Profile);
  Values["Stamp.Size"] = std::to_string(Size);
  Values["Stamp.SizePressure"] = SessionBoolean(SizePressure);
  Values["Stamp.Opacity"] = std::to_string(Opacity);
  Values["Stamp.OpacityPressure"] = SessionBoolean(OpacityPressure);
  Values["Stamp.Jitter"] = std::to_string(Jitter);
  Values["Stamp.Mode"] = CloneModeName(Mode);
}

bool TStampToolSource::IsValid() {
  TDocumentData* data = velvorin::GetDocumentData(*FDocuments, FDocumentID);
  // The document found by ID is cached, or cleared when it is gone, for GetDocumentData to return
  // later.
  FDocumentData = data;
  // There must be both a source document and a source position that has been set.
  return data && !(FSourcePos == NotSet);
}

TDocumentData* TStampToolSource::GetDocumentData(TDocumentData* Default) const {
  TDocumentData* data = FDocumentData;
  // When no source document is cached, the document being painted is used instead.
  return data ? data : Default;
}

TPaintCoreBrushSettings TStampToolPaintSettings::GetBrushSettings() const {
  using C = TPaintCoreInputController;
  const TStampToolSettings& o = *FSettings;
  // The brush starts from the defaults, and every field below is then fixed, so stamp strokes do
  // not depend on those defaults.
  TPaintCoreBrushSettings b = DefaultBrushSettings();
  b.Size_Size = o.Size;
  b.Size_MinSize = 0;
  b.Size_Controller = o.SizePressure ? C::Pressure : C::None;
  // All inverts are cleared, so the two pressure controllers below act directly.
  for (uint8_t* invert :
       {&b.Size_ControllerInvert, &b.Angle_ControllerInvert, &b.Jitter_ControllerInvert, &b.AirBrush_ControllerInvert,
        &b.Impasto_Invert, &b.Impasto_DepthControllerInvert, &b.Impasto_SmoothControllerInvert,
        &b.Color_ControllerInvert, &b.General_FeatureControllerInvert, &b.Opacity_ControllerInvert,
        &b.Grain_ControllerInvert, &b.Stroke_OpacityControllerInvert, &b.Well_ResatControllerInvert,
        &b.Well_BleedControllerInvert})
    *invert = false;
  // Every controller except size and opacity is turned off, and those two follow the pressure
  // flags.
  for (TPaintCoreInputController* controller :
       {&b.Angle_Controller, &b.Jitter_Controller, &b.AirBrush_Controller, &b.Impasto_DepthController,
        &b.Impasto_SmoothController, &b.Color_Controller, &b.General_FeatureController, &b.Grain_Controller,
        &b.Stroke_OpacityController, &b.Well_ResatController, &b.Well_BleedController})
    *controller = C::None;
  b.Angle_Angle = 0;
  b.Angle_Range = 0;
  b.Shape_Ratio = 100;
  // Only the Square profile gives a square tip; every other profile gives a circle.
  b.Shape_Shape = o.Profile == TStampToolProfile::Square ? TPaintCoreBrushShape::Square : TPaintCoreBrushShape::Circle;
  b.Spacing_Spacing = 25;
  b.Spacing_MinSpacing = 0;
  b.Jitter_Rate = o.Jitter;
  b.Airbrush_Flow = 50;
  b.AirBrush_MinFlow = 0;
  b.Airbrush_Pressure = 50;
  b.Impasto_DrawTo = TPaintCoreImpastoDrawTo::Color;
  b.Impasto_Method = TPaintCoreImpastoMethod::Delete;
  b.Impasto_Depth = 50;
  b.Impasto_Smooth = 0;
  b.Well_Resat = 100;
  b.Well_Bleed = 0;
  b.Well_Dryout = 3000;
  b.Color_Clone = false;
  b.Color_CloneMode = TPaintCoreCloneMode::RepeatEdgePixels;
  b.Color_Variation = TPaintCoreColorVariation::HSL;
  b.Color_VariationA = b.Color_VariationB = b.Color_VariationC = 0;
  b.Clone_Mode = o.Mode;
  b.General_Feature = 1;
  b.General_BrushType = PaintCoreTypeID::Circular;
  // The clone method takes its mode from the settings, while Color_Clone stays off.
  b.General_BrushMethod = PaintCoreMethodID::Clone;
  b.General_BrushCategory = 1;
  // Soft maps to Soft and Hard to PixelEdge; any other profile, Square included, maps to Flat.
  b.General_Profile = o.Profile == TStampToolProfile::Soft   ? TPaintCoreBrushProfile::Soft
                      : o.Profile == TStampToolProfile::Hard ? TPaintCoreBrushProfile::PixelEdge
                                                             : TPaintCoreBrushProfile::Flat;
  b.General_AntiAlias = true;
  b.General_PickupUnderlaying = true;
  b.Opacity_Opacity = o.Opacity;
  b.Opacity_MinOpacity = 0;
  b.Opacity_Controller = o.OpacityPressure ? C::Pressure : C::None;
  b.Grain_Grain = 100;
  b.Grain_Randomize = false;
  b.HairyBrush_BristleSize = 2;
  b.HairyBrush_Clumpiness = 0;
  b.HairyBrush_BristleProfile = TPaintCoreBrushProfile::Dull;
  b.Coloring_Tolerance = 50;
  b.Coloring_BorderColor = TPaintCoreColoringBorderColor::Black;
  b.Stroke_Attribute = TPaintCoreStrokeAttribute::None;
  b.Stroke_Opacity = 100;
  return b;
}

TPaintCorePaintSettings TStampToolPaintSettings::GetPaintSettings(TDocumentData* Document) {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = Document;
  // The colours are fixed to black and white because the clone method takes its pixels from the
  // source.
  settings.ForegroundColor = TColorRGB8{0, 0, 0};
  settings.BackgroundColor = TColorRGB8{255, 255, 255};
  // Without a localization service the caption stays in English.
  settings.UndoCaption = FLocalization ? FLocalization->TranslateText("Stamp tool") : "Stamp tool";
  settings.UndoKind = THistoryEntryKind::StampTool;
  settings.CloneDocument = FSource->GetDocumentData(Document);
  settings.CloneSource = FSource->SourcePos();
  // Every stroke starts copying at the source point again.
  settings.CloneDestination = TPoint{TPaintCoreClone::NotSet, TPaintCoreClone::NotSet};
  settings.BrushSettings = GetBrushSettings();
  return settings;
}

TPaintCorePaintSettings TStampToolPaintSettings::GetCursorSettings() {
  // Only the brush is set, which is all the cursor outline reads.
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.BrushSettings = GetBrushSettings();
  return settings;
}

void TStampToolEventsExecutor::SetUndo(TPaintCorePaintSettings& Settings) {
  Settings.UndoCaption = Translate("Stamp tool");
  Settings.UndoKind = THistoryEntryKind::StampTool;
}

// Documents and Localization are copied rather than moved into the base, because FSource and
// FPaintSettings still need them once the base is built.
TStampTool::TStampTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IQuickInfo> QuickInfo,
                       std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
                       std::shared_ptr<IFrames> Frames, std::shared_ptr<IPenTablet> PenTablet,
                       std::shared_ptr<IPreferences> Preferences)
    : TSimplePaintingTool(TServices{Documents, std::move(Messenger), std::move(PaintCore), std::move(Preferences),
                                    std::move(QuickInfo), Localization, std::move(UserInteraction),
                                    std::move(Frames), std::move(PenTablet)}),
      FSource(Documents),
      FPaintSettings(&FSettings, &FSource, Localization) {}

// The crosshair holds a pointer to FSettings and is released first.
TStampTool::~TStampTool() { FCrosshair.reset(); }

void TStampTool::CreateSettings() {
  FCrosshair = std::make_unique<TStampToolCrosshair>(FDocuments, FEngine, &FSettings);
}

void TStampTool::SetProfile(TStampToolProfile Value) {
  // An unchanged value returns early, so the outline is rebuilt only on a real change.
  if (Value == FSettings.Profile) return;
  FSettings.Profile = Value;
  Outline().Rebuild(Outline().DocumentID());
}

void TStampTool::SetSize(uint16_t Value) {
  if (Value == FSettings.Size) return;
  FSettings.Size = Value;
  Outline().Rebuild(Outline().DocumentID());
}

void TStampTool::Reset() {
  // Going through the setters rebuilds the outline when the profile or size changes.
  SetProfile(TStampToolProfile::Soft);
  SetSize(20);
  SetSizePressure(true);
  SetOpacity(100);
  SetOpacityPressure(true);
  SetJitter(0);
  SetMode(TPaintCoreCloneMode::SourceAreaOnly);
  TBaseTool::Reset();
}

void TStampTool::OwnGestureDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  Outline().Hide(DocumentID);
  SetDocumentMarchingAntsEnabled(DocumentID, false);
  FSource.SetDocumentID(DocumentID);
  const TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // The stored position is relative to the document's centre; for example, a click at (60, 50) on
  // a 100 by 80 document gives (10, 10). Without a document it is (0, 0).
  FSource.SetSourcePos(data ? TPoint{Data.DocumentPos.X - data->Width() / 2, Data.DocumentPos.Y - data->Height() / 2}
                            : TPoint{0, 0});
}

void TStampTool::OwnGestureUp(int32_t DocumentID, const TToolMouseEventData&) {
  SetDocumentMarchingAntsEnabled(DocumentID, true);
}

void TStampTool::OwnGestureCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  // The cursor is left unchanged unless the tool's own gesture would take this event.
  if (!OwnGestureCanHandle(DocumentID, Data)) return;
  Outline().Hide(DocumentID);
  Cursor = TCustomCursor::StampToolSource;
}

void TStampTool::PaintRefused() { FMessenger->Send<TStampToolCloneSourceInvalidMessage>(this); }

void TStampTool::LogFailure(const std::exception& E) { TLog<TStampTool>::Error(E, "Failed to process point"); }

TCustomCursor TStampTool::PaintCursor() {
  // Unless the preference asks for the pixel cursor or the arrow, the stamp's own paint cursor is
  // shown.
  switch (ToolPreferences().Cursor()) {
    case TPaintingToolCursor::Pixel:
      return TCustomCursor::PaintingPixel;
    case TPaintingToolCursor::Arrow:
      return TCustomCursor::Arrow;
    default:
      return TCustomCursor::StampToolPaint;
  }
}

void TStampTool::ResizeTo(int32_t DocumentID, int32_t Size) {
  // Unlike SetSize, this has no equality check: it always notifies listeners and rebuilds the
  // outline in the given document.
  FSettings.Size = static_cast<uint16_t>(Size);
  FMessenger->Send<TStampToolSettingsChangedMessage>(this);
  Outline().Rebuild(DocumentID);
}

void RegisterStampToolTypes() {
  // The tool is a singleton, while the executor has no lifetime set, and the events item is
  // registered under the stamp's events ID.
  TTypesRegistry::Add<ITool, TStampTool>("TStampTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TStampToolEventsExecutor>("TStampToolEventsExecutor");
  RegisterEventsItem<TStampToolEventsItem>(GetToolEventsItemType(TToolEventsID::Stamp));
}

}  // namespace velvorin
