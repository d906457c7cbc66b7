#pragma once
// Captured brush tips made without a document: a fixed number of points laid out on
// a golden-angle spiral, one small round stamp for every point inside a circle, the
// stamps adding up. Sizes vary with the circle's falloff under each point and, by
// Clumpiness, with a fixed table of small random numbers.
#include <cstdint>

#include "paintcore/Buffer.h"
#include "paintcore/Types.h"

namespace velvorin {

// 0 to 3, about equally often: the fixed table that varies the bristle sizes.
uint8_t BristleRandomValue(int Row, int Column);

// A new Gray16 buffer of (Size + 2 x (BristleSize div 2)) pixels square (at most 255),
// the circle's centre in its middle; the caller owns it.
TPaintCoreBuffer GenerateBristles(uint16_t Size, TPaintCoreBrushProfile MaskProfile, uint16_t Amount,
                                  uint16_t BristleSize, uint16_t Clumpiness, TPaintCoreBrushProfile BristleProfile);
// One bristle at (X, Y) of the circle of radius R, unless the point lies outside it or
// the mask is empty there; its hardness follows the mask value under it.
void PlaceBristle(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Mask, int32_t R, int32_t X, int32_t Y, int32_t Pad,
                  uint16_t Clumpiness, uint16_t BristleSize, TPaintCoreBrushProfile Profile);
void StampBristle(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Mask, int32_t R, int32_t X, int32_t Y, int32_t Pad,
                  uint8_t Hardness, uint16_t Clumpiness, uint16_t BristleSize, TPaintCoreBrushProfile Profile);
// How many spiral points fall inside the circle (one bristle each where the mask holds).
int32_t CountBristlePoints(uint16_t Size, uint16_t Amount);

}  // namespace velvorin
