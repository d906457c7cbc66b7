#pragma once
// Content-aware resizing of one pixel layer: narrower or wider first, then lower or
// higher, by seams found in the layer's colour picture (its impasto follows the same
// seams). The content-aware scale command records the undo entry first.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "document/operations/Seams.h"
#include "services/ProcessProgress.h"
#include "tessel/Types.h"

namespace velvorin {

class TLayerSeamCarve {
 public:
  TLayerSeamCarve(TDocumentData* Document, int32_t LayerIndex);

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Removes the active selection, then carves the layer to NewSize with its top-left
  // corner kept. False for a layer that is not a pixel layer, for its own size, and
  // when the seams cannot be computed: the layer is then left as it was.
  bool SeamCarve(TSize NewSize);

 private:
  struct TCarved;

  // Carves the pictures in Carved along Direction to Length; false when the seams
  // cannot be computed or a picture does not fit them (the layer is not touched).
  bool CarvePass(TCarved& Carved, TSeamsDirection Direction, int32_t Length);
  TProcessProgressEvent Reporter(int32_t Start, double Share);

  TDocumentData* FDocument;
  TPixelLayer* FLayer;
  TProcessProgress FProgress;
  int32_t FProgressStart = 0;
};

}  // namespace velvorin
