#pragma once
// Pixel helpers of the filter method: the convolution filters work on colours weighted
// by their alpha, so transparent neighbours do not bleed their hidden colour in.
#include "paintcore/Buffer.h"

namespace velvorin {

// In place: every colour channel of an RGBA8 or RGBA16 buffer becomes Round(c x alpha
// fraction); other formats are left unchanged.
void PremultiplyPaintCoreBuffer(TPaintCoreBuffer& Buffer);

}  // namespace velvorin
