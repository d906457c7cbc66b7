#pragma once
// The gradient map of a pixel layer: every pixel is recoloured by its luminance
// through a gradient, keeping its alpha; with a selection the result is laid over
// the old pixels through the selection mask.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/operations/Blur.h"
#include "document/operations/Gradient.h"
#include "services/ProcessProgress.h"

namespace velvorin {

class TGradientMapper {
 public:
  TGradientMapper(TDocumentData* Document, int32_t LayerIndex);

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // False, nothing changed, for a layer that is not a pixel layer. Runs on the
  // engine pool.
  bool Map(const TGradientData& Gradient, const TColorRGBA16& StartColor, const TColorRGBA16& StopColor);

 private:
  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TProcessProgress FProgress;
};

}  // namespace velvorin
