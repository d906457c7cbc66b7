#pragma once
// Colour samplers: the average of a square of one bitmap, and the composite of those
// averages over the visible layers up to the active one.
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

class TTesselBitmap;
class TDocumentData;

// False, with transparent black, when the square is empty or holds no counted pixel.
bool GetAverageColor(TTesselBitmap* Bitmap, int32_t X, int32_t Y, int32_t Radius, TColorRGBA16& Color);
bool PickDocumentColor(TDocumentData* Document, int32_t X, int32_t Y, int32_t Radius, TColorRGBA16& Color);

}  // namespace velvorin
