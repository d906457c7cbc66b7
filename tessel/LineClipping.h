#pragma once
// Clips a straight segment to an axis-aligned rectangle of inclusive integer bounds
// before it is rasterised (vertical clipping first, then horizontal, at most two passes).
// The intersections are computed in 64-bit (products in 128-bit) arithmetic, so
// coordinates anywhere in the 32-bit range, far outside the view, clip correctly.
#include <cstdint>

namespace velvorin {

// True when part of the segment lies in [XMin..XMax] x [YMin..YMax]; the four variables
// then hold the clipped segment. False when it misses; end points already moved by the
// vertical pass keep their new values.
bool ClipLine(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, int32_t XMin, int32_t YMin,
              int32_t XMax, int32_t YMax);

// The same on coordinates rounded down to integers. A moved end point is written back with
// both coordinates as whole numbers; an end point that is not moved keeps its floats.
// A coordinate that is not a number makes the segment miss.
bool ClipLineFloat(float& X1, float& Y1, float& X2, float& Y2, int32_t XMin, int32_t YMin,
                   int32_t XMax, int32_t YMax);

}  // namespace velvorin
