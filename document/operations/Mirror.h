#pragma once
// Flips a whole document top to bottom or left to right: layers (text layers become
// pixel layers), saved selections and guides. The flip-canvas command records the
// undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/Mirror.h"
#include "services/ProcessProgress.h"
#include "tessel/Types.h"

namespace velvorin {

// Where a w x h item at (L, T) of a W x H canvas lies after the flip.
TRect MirroredPlace(TPoint TopLeft, int32_t W, int32_t H, TSize Canvas, TBitmapMirrorKind Kind);

class TDocumentDataMirror {
 public:
  explicit TDocumentDataMirror(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Always True. Removes the active selection.
  bool Mirror(TBitmapMirrorKind Kind);

 private:
  void MirrorBitmap(TTesselBitmap& Bitmap, TBitmapMirrorKind Kind);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  int32_t FProgressStep = 0;
};

}  // namespace velvorin
