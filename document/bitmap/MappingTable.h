#pragma once
// The separable filter of bitmap scaling: for every destination column (and row)
// the source positions that contribute to it, with integer weights in 1/256 that add
// up to 256.
#include <cstdint>
#include <vector>

#include "tessel/Types.h"

namespace velvorin {

enum class TBitmapScaleQuality : uint8_t { Nearest, Linear, Cosine, Spline, Lanczos, Mitchell };

struct TMappingTablePoint {
  int32_t Position;  // source column or row
  int32_t Weight;    // in 1/256; negative lobes are negative
};
static_assert(sizeof(TMappingTablePoint) == 8);

// The contributions to one destination column or row, in increasing position.
using TMappingTableEntry = std::vector<TMappingTablePoint>;
using TMappingTableEntries = std::vector<TMappingTableEntry>;

// The kernel of a quality at distance X (in source pixels at scale 1), and its
// support radius in whole source pixels.
float ScaleKernel(TBitmapScaleQuality Quality, float X);
int32_t ScaleKernelSupport(TBitmapScaleQuality Quality);

class TMappingTable {
 public:
  // FullEdge maps pixel areas onto each other (centres at half pixels); without it the
  // first and last source pixels map exactly onto the first and last destination ones.
  TMappingTable(const TRect& SrcRect, const TRect& DstRect, TBitmapScaleQuality Quality, bool FullEdge);

  TBitmapScaleQuality Quality() const { return FQuality; }
  const TMappingTableEntries& ValuesX() const { return FValuesX; }
  const TMappingTableEntries& ValuesY() const { return FValuesY; }
  // Source pixels per destination pixel on each axis.
  const TFloatPoint& Scaling() const { return FScaling; }
  // Extra source pixels a piece would read around its area by the horizontal scaling.
  int32_t Oversize() const;

 private:
  TMappingTableEntries BuildAxis(int32_t SrcLo, int32_t SrcHi, int32_t DstLo, int32_t DstHi, bool FullEdge,
                                 float& Scaling) const;

  TBitmapScaleQuality FQuality;
  TMappingTableEntries FValuesX;
  TMappingTableEntries FValuesY;
  TFloatPoint FScaling;
};

}  // namespace velvorin
