#pragma once
// Turns a whole document by a right angle: canvas, layers (text layers become pixel
// layers), saved selections and guides. The rotate-canvas command records the undo
// entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/Rotate.h"
#include "services/ProcessProgress.h"

namespace velvorin {

class TDocumentDataRotator {
 public:
  explicit TDocumentDataRotator(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Always True. Removes the active selection.
  bool Rotate(TBitmapRotateAngle Angle);

 private:
  // Where a w x h item at (L, T, R, B) lies after the turn.
  TRect TurnedPlace(const TRect& Place, int32_t W, int32_t H, TBitmapRotateAngle Angle) const;
  void RotateBitmap(TTesselBitmap& Bitmap, TBitmapRotateAngle Angle);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  int32_t FProgressStep = 0;
  TSize FOriginalSize;
};

}  // namespace velvorin
