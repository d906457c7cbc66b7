#pragma once
// Fills a pixel layer with a colour or a gradient at an opacity, optionally keeping
// its transparency, and clears the selected part of a layer. With an active
// selection the filled pixels are laid over the old ones through the selection mask.
// Records nothing in the undo history: the caller records first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/operations/Gradient.h"
#include "platform/EnumSet.h"
#include "services/ProcessProgress.h"

namespace velvorin {

enum class TLayerFillerOption : uint8_t { Pixel, Impasto, PreserveAlpha };
using TLayerFillerOptions = TEnumSet<TLayerFillerOption>;

class TLayerFiller {
 public:
  TLayerFiller(TDocumentData* Document, int32_t LayerIndex);

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // False, nothing changed, for a text or group layer. Impasto bitmaps become flat.
  // Raises ENotSupportedException for grey bitmaps. Runs on the engine pool.
  bool Fill(const TColorRGBA16& Color, uint8_t Opacity, TLayerFillerOptions Options);
  bool Fill(const TGradientData& Gradient, const TColorRGBA16& StartColor, const TColorRGBA16& StopColor,
            uint8_t Opacity, TLayerFillerOptions Options);
  // False, nothing changed, for a text or group layer or without a selection.
  bool Clear(const TColorRGB16& Color, TLayerFillerOptions Options);

  // What one fill lays on every pixel (kept in the source file).
  class TFill;

 private:
  bool Run(const TFill& Fill, TLayerFillerOptions Options);

  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TProcessProgress FProgress;
};

}  // namespace velvorin
