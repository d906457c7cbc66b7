/*
 * Turns the brush library's active variant and the other active presets into the settings the
 * engine paints with. Each query looks the active variant up afresh through the presets service,
 * so a change of variant takes effect at the next call. A missing library or variant makes
 * ActiveVariant throw std::logic_error, and with it every settings getter and setter.
 * GetPaintSettings fills in a complete stroke: colours, preset data, the undo caption and kind,
 * the clone document, the document's mirror mode and centre, and finally the variant's brush
 * settings.
 */
#include "tools/painting/brush/BrushVariant.h"

#include <stdexcept>

#include "document/DocumentData.h"
#include "tools/painting/brush/CloneSource.h"

namespace velvorin {

// CloneSource is not owned and may be null; GetPaintSettings checks for that.
TBrushToolBrushVariant::TBrushToolBrushVariant(TBrushToolCloneSource* CloneSource, std::shared_ptr<IColors> Colors,
                                               std::shared_ptr<IPresets> Presets,
                                               std::shared_ptr<ILocalization> Localization)
    : FPaintPreset(Presets),
      FCloneSource(CloneSource),
      FColors(std::move(Colors)),
      FPresets(std::move(Presets)),
      FLocalization(std::move(Localization)) {}

std::shared_ptr<IBrushVariant> TBrushToolBrushVariant::ActiveVariant() {
  const std::shared_ptr<IBrushLibrary> library = FPresets ? FPresets->Brushes() : nullptr;
  std::shared_ptr<IBrushVariant> variant = library ? library->GetVariant(library->GetActiveVariant()) : nullptr;
  if (!variant) throw std::logic_error("There is no active brush variant for brush tool");
  return variant;
}

// Unlike ActiveVariant, this does not throw: it returns an empty GUID when there is no library.
TGUID TBrushToolBrushVariant::GetActiveVariantID() {
  const std::shared_ptr<IBrushLibrary> library = FPresets ? FPresets->Brushes() : nullptr;
  return library ? library->GetActiveVariant() : TGUID{};
}

TPaintCoreBrushSettings TBrushToolBrushVariant::GetSettings() { return ActiveVariant()->GetSettings(); }

void TBrushToolBrushVariant::SetSettings(const TPaintCoreBrushSettings& Value) { ActiveVariant()->SetSettings(Value); }

TBrushVariantInput TBrushToolBrushVariant::GetInput() { return ActiveVariant()->GetInput(); }

TPaintCorePaintSettings TBrushToolBrushVariant::GetPaintSettings(TDocumentData* Document) {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = Document;
  // Without a colours service, the default colours stay in place.
  if (FColors) {
    settings.ForegroundColor = FColors->GetForegroundColor();
    settings.BackgroundColor = FColors->GetBackgroundColor();
  }
  settings.CapturedData = FPaintPreset.GetCapturedData(false);
  settings.ColorSetData = FPaintPreset.GetColorSetData();
  // The gradient is built from the two colours set just above, so they have to be assigned first.
  settings.GradientData = FPaintPreset.GetGradientData(settings.ForegroundColor, settings.BackgroundColor);
  settings.PaperData = FPaintPreset.GetPaperData(false);
  settings.ImagestampData = FPaintPreset.GetImagestampData(false);
  // Without localization, the untranslated caption is used.
  settings.UndoCaption = FLocalization ? FLocalization->TranslateText("Brush tool") : "Brush tool";
  settings.UndoKind = THistoryEntryKind::BrushTool;
  settings.CloneDocument = FCloneSource ? FCloneSource->GetDocumentData() : nullptr;
  // Mirror mode and centre keep their defaults for a null document or one without tool settings.
  if (Document && Document->ToolSettings()) {
    settings.MirrorMode = Document->ToolSettings()->BrushMirrorMode();
    settings.MirrorCenter = Document->ToolSettings()->BrushMirrorCenter();
  }
  // The brush settings are copied last and can throw when there is no active variant, after
  // everything else has been filled in.
  AssignBrushSettings(settings.BrushSettings, GetSettings());
  return settings;
}

// Uses a fixed black foreground and white background, whatever the user's colours, and carries
// only the captured data and the brush settings, with no document.
TPaintCorePaintSettings TBrushToolBrushVariant::GetCursorSettings() {
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.ForegroundColor = TColorRGB8{0, 0, 0};
  settings.BackgroundColor = TColorRGB8{255, 255, 255};
  settings.CapturedData = FPaintPreset.GetCapturedData(false);
  AssignBrushSettings(settings.BrushSettings, GetSettings());
  return settings;
}

TBrushToolVariantPresets TBrushToolBrushVariant::GetPresets() {
  TBrushToolVariantPresets presets;
  // Without a presets service the result is all defaults, and any library that is missing leaves
  // its own preset at the default.
  if (!FPresets) return presets;
  if (auto library = FPresets->Captured()) presets.Captured = library->GetActiveItem();
  if (auto library = FPresets->Gradient()) presets.Gradient = library->GetActiveItem();
  if (auto library = FPresets->Paper()) presets.Paper = library->GetActiveItem();
  if (auto library = FPresets->Imagestamp()) presets.Imagestamp = library->GetActiveItem();
  return presets;
}

}  // namespace velvorin
