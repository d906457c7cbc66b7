#pragma once
// The area a paint-bucket click fills: the pixels of the target layer within the
// tolerance of the clicked pixel (connected to it, or anywhere), inside the document
// and the selection's rectangle, scaled by the selection mask.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

// The layer's rounded position in the document.
TPoint GetLayerOffset(const TPixelLayer& Layer);
// In layer coordinates: the selection's rectangle on the layer (the whole layer
// without a selection) within the document; empty when they do not meet.
TRect GetFillBounds(TDocumentData& Data, TPixelLayer& Layer);
// Gray8 for an 8-bit layer, Gray16 for a 16-bit one, the layer's size; an empty
// bitmap when Pos lies outside the layer. Pos in document coordinates. Only the tiles
// the fill reached are present (TMaskCoverage::Reached), also when a selection mask of
// the selection rectangle's size and the mask's depth cuts it; another selection mask
// is laid over a mask with a tile at every position.
std::unique_ptr<TTesselBitmap> CreateFillMask(TDocumentData& Data, TPixelLayer& Layer, const TPoint& Pos,
                                              bool Contiguous, uint8_t Tolerance);

}  // namespace velvorin
