#pragma once
// How a paper's adjustments change its texture: contrast and brightness through one
// 256-entry table, then inversion, then scaling.
#include <cstdint>

#include "paintcore/Buffer.h"

namespace velvorin {

// Takes over Source (a Gray8 buffer) and returns the adjusted buffer, which owns its
// pixels. A Scale that is not a number counts as 1; scaled sides are at least 2 and at
// most 25000.
TPaintCoreBuffer ApplyPaperAdjustments(TPaintCoreBuffer Source, float Scale, int16_t Contrast, int16_t Brightness,
                                       bool Invert);
// The side Side x Scale becomes.
int32_t ScaledPaperSide(int32_t Side, float Scale);

}  // namespace velvorin
