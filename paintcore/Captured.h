#pragma once
// Captured brush tips: an 8-bit grey picture becomes a 16-bit mask, squashed to the
// brush's roundness by nearest-row sampling. Every result is new and owned by the
// caller; a tip that is not a usable Gray8 picture gives an empty mask.
#include <cstdint>

#include "paintcore/Buffer.h"

namespace velvorin {

TPaintCoreBuffer CapturedToMask(const TPaintCoreBuffer& Captured);
TPaintCoreBuffer CapturedToSquashedMask(const TPaintCoreBuffer& Captured, uint8_t Ratio);
TPaintCoreBuffer CreateCapturedMask(const TPaintCoreBuffer& Captured, uint8_t Ratio);

}  // namespace velvorin
