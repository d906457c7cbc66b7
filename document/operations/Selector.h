#pragma once
// Makes the active selection from the alpha channel of a layer. Records nothing in
// the undo history.
#include <cstdint>

#include "document/DocumentData.h"

namespace velvorin {

class TSelectionSelector {
 public:
  explicit TSelectionSelector(TDocumentData* Document) : FDocument(Document) {}

  // False, the selection left as it was, for no layer, a group or a layer without
  // alpha. A fully transparent layer leaves no selection. Runs on the engine pool.
  bool SelectAlpha(int32_t LayerIndex);

 private:
  bool CopyLayerAlphaToSelection(TPixelLayer* Layer);

  TDocumentData* FDocument;
};

}  // namespace velvorin
