#pragma once
// Removes the impasto relief of a pixel layer, optionally baking its shading into
// the colours first. Records nothing in the undo history.
#include <cstdint>
#include <functional>

#include "document/DocumentData.h"

namespace velvorin {

using TInitProgressEvent = std::function<void(int32_t Steps)>;
using TUpdateProgressEvent = std::function<void(int32_t Step)>;

class TLayerImpastoRemover {
 public:
  TLayerImpastoRemover(TDocumentData* Document, int32_t LayerIndex);

  const TInitProgressEvent& OnInitProgress() const { return FOnInitProgress; }
  void SetOnInitProgress(TInitProgressEvent Value) { FOnInitProgress = std::move(Value); }
  const TUpdateProgressEvent& OnUpdateProgress() const { return FOnUpdateProgress; }
  void SetOnUpdateProgress(TUpdateProgressEvent Value) { FOnUpdateProgress = std::move(Value); }

  // False, nothing changed, unless the layer is a pixel layer with relief and pixels.
  // With Merge the shading is baked in (100 progress steps, on pool threads).
  bool RemoveImpasto(bool Merge);

 private:
  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TInitProgressEvent FOnInitProgress;
  TUpdateProgressEvent FOnUpdateProgress;
};

}  // namespace velvorin
