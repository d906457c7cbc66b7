#pragma once
// Grows a layer's bitmap so that it covers an area or the whole document.
#include <cstdint>

#include "document/Layer.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;

class TLayerExtender {
 public:
  // The layer at LayerIndex (none when out of range).
  TLayerExtender(TDocumentData* Document, int32_t LayerIndex);

  // True when the bitmap grew to include AddArea (document coordinates).
  bool Extend(const TRect& AddArea);
  // True when the bitmap grew to cover the document.
  bool ExtendToDocument();

  // False exactly when a layer at Pos of Size covers the document.
  static bool IsExtensionNeeded(const TDocumentData* Document, const TPoint& Pos, const TSize& Size);
  // Margins (left, top, right, bottom) a layer at Location needs to reach the edges.
  static TRect GetExpansion(const TDocumentData* Document, const TRect& Location);
  static TRect GetLocation(const TPoint& Offset, const TPoint& Pos, const TSize& Size);

  TPixelLayer* Layer() const { return FLayer; }

 private:
  bool ExtendByMargins(const TRect& Loc, const TRect& Margins);

  TDocumentData* FDocument;
  TPixelLayer* FLayer = nullptr;
};

}  // namespace velvorin
