#pragma once
// Cuts a whole document down to a rectangle: the canvas, every pixel and text layer
// (pixels and relief), every saved selection and the guides; the active selection
// moves with the new origin. The crop command and tool record the undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "services/ProcessProgress.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentDataCropper {
 public:
  explicit TDocumentDataCropper(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Area is clipped to the canvas; False, nothing changed, when nothing of it is
  // left or it covers the whole canvas. Layers and saved selections are cut by the
  // clipped Area.
  bool Crop(const TRect& Area);

 private:
  void CropLayer(TPixelLayer& Layer, const TRect& Part);
  void CropSelection(TSelectionItem& Item, const TRect& Part);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  TSize FNewSize;
};

}  // namespace velvorin
