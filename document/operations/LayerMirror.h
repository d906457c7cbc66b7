#pragma once
// Flips one layer inside the canvas (a text layer becomes a pixel layer). The
// flip-layer command records the undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/Mirror.h"
#include "services/ProcessProgress.h"

namespace velvorin {

class TLayerMirror {
 public:
  TLayerMirror(TDocumentData* Document, int32_t LayerIndex);

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // False, nothing changed, for a group layer or no layer. Removes the active
  // selection.
  bool Mirror(TBitmapMirrorKind Kind);

 private:
  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TProcessProgress FProgress;
  int32_t FProgressStart = 0;
};

}  // namespace velvorin
