/*
 * Frees the data a caller hands over through the Release options. Also decides whether a stroke
 * can start: the document needs an active pixel layer, and the Clone method needs one on the clone
 * document too.
 */
#include "paintcore/PaintSettings.h"

#include "document/DocumentData.h"

namespace velvorin {

TPaintCorePaintSettings DefaultPaintSettings() { return TPaintCorePaintSettings{}; }

void TPaintCorePaintSettingsHelper::Release(TPaintCorePaintSettings& Settings) {
  using O = TPaintCorePaintSettingsOption;
  const auto releaseBuffer = [&](TPaintCorePreset<TPaintCoreBuffer>& Preset, O Option) {
    // All three must hold: the data was already made (Release never triggers a creation), it is
    // not already empty, and the matching option is set. Freeing through Change gives the preset a
    // new generation, so caches keyed on it no longer match the freed data.
    if (!Preset.IsDataCreated() || IsPaintCoreBufferEmpty(Preset.Data()) || !Settings.Options.Contains(Option))
      return;
    Preset.Change([](TPaintCoreBuffer& B) { FreePaintCoreBuffer(B); });
  };
  releaseBuffer(Settings.CapturedData, O::ReleaseCapturedData);
  releaseBuffer(Settings.PaperData, O::ReleasePaperData);
  if (Settings.ImagestampData.IsDataCreated() && !IsPaintCoreImagestampEmpty(Settings.ImagestampData.Data()) &&
      Settings.Options.Contains(O::ReleaseImagestampData))
    Settings.ImagestampData.Change([](TPaintCoreImagestamp& S) { FreePaintCoreImagestamp(S); });
  if (Settings.CloneDocument && Settings.Options.Contains(O::ReleaseCloneDocument)) {
    // Nulled so that a second Release does not delete the document again.
    delete Settings.CloneDocument;
    Settings.CloneDocument = nullptr;
  }
}

namespace {

bool HasActivePixelLayer(const TDocumentData* Document) {
  if (!Document) return false;
  const TPixelLayer* layer = Document->Layer()->Active();
  // Only a pixel-style layer counts; an active layer of any other style makes the document
  // unpaintable.
  return layer && layer->Style() == TLayerStyle::Pixel;
}

}  // namespace

bool IsPaintable(const TPaintCorePaintSettings& Settings) {
  if (!HasActivePixelLayer(Settings.Document)) return false;
  if (Settings.BrushSettings.General_BrushMethod == PaintCoreMethodID::Clone)
    return HasActivePixelLayer(Settings.CloneDocument);
  return true;
}

}  // namespace velvorin
