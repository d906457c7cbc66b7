#pragma once
// The square tip of the pixel brush: every Word full, no falloff.
#include <cstdint>

#include "paintcore/Buffer.h"

namespace velvorin {

class TPaintCorePaintData;

// A Gray16 square of max(1, Size) pixels, every Word 32768; owned by the caller.
TPaintCoreBuffer CreatePixelMask(uint16_t Size);
// When the dab's size differs from the stroke's, Mask becomes a square scaled by the
// ratio of the two (Mask is freed and replaced).
void ResizePixelMask(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData);

}  // namespace velvorin
