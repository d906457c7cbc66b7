#pragma once
// Resamples a whole document to a new size: every pixel layer's pixels and relief,
// every saved selection mask, text layers re-rendered at a scaled font size, and the
// guides. The document-size command records the undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/MappingTable.h"
#include "services/ProcessProgress.h"

namespace velvorin {

class TDocumentDataScaler {
 public:
  explicit TDocumentDataScaler(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // False, nothing changed, for the present size (or a size below 1). Removes the
  // active selection; the resolution stays. Resampling runs on the engine pool.
  bool Scale(int32_t NewWidth, int32_t NewHeight, TBitmapScaleQuality Quality);

 private:
  void ScaleBitmap(TTesselBitmap& Bitmap, float Sx, float Sy, TBitmapScaleQuality Quality);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  int32_t FProgressStep = 0;
};

}  // namespace velvorin
