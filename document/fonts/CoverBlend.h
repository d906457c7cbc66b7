#pragma once
// Coverage blended into Gray8 pixels as AGG's grey blender does it: each pixel moves
// toward the grey V by the coverage times the colour's alpha A, both steps rounded to
// the nearest 255th. A scalar procedure and vector twins that give its bits, chosen by
// the instruction-set level (tessel/InstructionSet.h), so tests reach every level.
#include <cstdint>

namespace velvorin {

// Len pixels from P, each with its cover from Covers (0 leaves the pixel as it is).
using TGrayCoverBlendProc = void (*)(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V, uint32_t A);
void BlendGrayCoversScalar(uint8_t* P, const uint8_t* Covers, unsigned Len, uint32_t V, uint32_t A);
// The procedure for the level in force.
TGrayCoverBlendProc BlendGrayCoversProc();

}  // namespace velvorin
