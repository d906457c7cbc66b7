#pragma once
// The coverage rules of the cover family (cover, build-up, clone and, through its
// edge and hard values, mild cover): per category, how much of a pixel a dab covers
// from the mask value v, the dab opacity and the paper grain under the pixel. Each
// rule is a small value type called per pixel as Rule(v, Column, Row), so the loops
// inline it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "paintcore/MaskedRows.h"
#include "paintcore/brushmethod/StrokeMerge.h"

namespace velvorin {

// The grain factor: 1.0 without grain, falling toward the paper value as it rises.
inline uint32_t GrainFactor(uint32_t G, uint32_t T16) {
  if (G == 0) return 32768;
  if (G < 32768) return (G * T16 + (32768 - G) * 32768) >> 15;
  return T16;
}

// Grainy flat: the grain factor scales the covered opacity.
struct TGrainyFlatCoverage {
  uint32_t Opacity;
  uint32_t Grain;
  TPaper Paper;
  static TGrainyFlatCoverage Of(const TPaintCorePaintData& Data) {
    return {Data.Opacity(), Data.Grain(), PaperOf(Data)};
  }
  uint32_t operator()(uint32_t V, int32_t C, int32_t R) const {
    return (GrainFactor(Grain, Paper.At16(C, R)) * ((V * Opacity) >> 15)) >> 15;
  }
};

// Grainy soft: the grain factor scales the mask before the opacity.
struct TGrainySoftCoverage {
  uint32_t Opacity;
  uint32_t Grain;
  TPaper Paper;
  static TGrainySoftCoverage Of(const TPaintCorePaintData& Data) {
    return {Data.Opacity(), Data.Grain(), PaperOf(Data)};
  }
  uint32_t operator()(uint32_t V, int32_t C, int32_t R) const {
    return (((GrainFactor(Grain, Paper.At16(C, R)) * V) >> 15) * Opacity) >> 15;
  }
};

// Grainy edge: a pixel is painted only where the grain-scaled paper under the mask
// reaches a fixed threshold.
struct TGrainyEdgeTest {
  uint32_t Grain;
  TPaper Paper;
  static TGrainyEdgeTest Of(const TPaintCorePaintData& Data) { return {Data.Grain(), PaperOf(Data)}; }
  bool operator()(uint32_t V, int32_t C, int32_t R) const {
    uint32_t b = Paper.At16(C, R);
    b = Grain == 0 ? b : Grain >= 32768 ? 0 : ((32768 - Grain) * b) >> 15;
    return ((b * V) >> 15) >= 2443;
  }
};

// The cover's grainy edge: full coverage where the test passes, the opacity ignored.
struct TGrainyEdgeCoverage {
  TGrainyEdgeTest Test;
  static TGrainyEdgeCoverage Of(const TPaintCorePaintData& Data) { return {TGrainyEdgeTest::Of(Data)}; }
  uint32_t operator()(uint32_t V, int32_t C, int32_t R) const { return Test(V, C, R) ? 32768 : 0; }
};

// Grainy hard: the paper, lifted by an offset that falls as the grain rises, through
// the hard contrast curve; before the opacity.
struct TGrainyHardValue {
  int32_t Lift;
  TPaper Paper;
  const uint16_t* Hard;
  static TGrainyHardValue Of(const TPaintCorePaintData& Data) {
    const int32_t g = int32_t(std::min<uint32_t>(Data.Grain(), 32768));
    // Once per dab: 0 to 200.
    const auto lift = static_cast<int32_t>(std::nearbyint((32768 - g) * 0.006103515625));
    return {lift, PaperOf(Data), HardContrastTable().data()};
  }
  uint32_t operator()(uint32_t V, int32_t C, int32_t R) const {
    const int32_t q = std::clamp(int32_t(Paper.Byte(C, R)) + Lift - 80, 0, 255);
    return Hard[(V * Channel8To16Table[size_t(q)]) >> 15];
  }
};

struct TGrainyHardCoverage {
  TGrainyHardValue Value;
  uint32_t Opacity;
  static TGrainyHardCoverage Of(const TPaintCorePaintData& Data) {
    return {TGrainyHardValue::Of(Data), Data.Opacity()};
  }
  uint32_t operator()(uint32_t V, int32_t C, int32_t R) const { return (Value(V, C, R) * Opacity) >> 15; }
};

// Calls Paint(Rule, Kind) with the coverage rule of the cover family's Category and the
// mask-value reader it reads through: 0 Flat, 1 Soft, 2 Grainy Flat, 3 Grainy Soft,
// 4 Grainy Edge Flat, 5 Grainy Hard (any other as Soft). The flat categories read the
// mask hardened (HardMaskValueKind), leaving the mask itself as it is.
template <class TPaint>
void WithCoverCoverage(TPaintCoreCategory Category, TPaintCoreMaskValueKind Kind, const TPaintCorePaintData& Data,
                       TPaint&& Paint) {
  switch (Category) {
    case 0: return Paint(TSoftCoverage::Of(Data), HardMaskValueKind(Kind));
    case 2: return Paint(TGrainyFlatCoverage::Of(Data), HardMaskValueKind(Kind));
    case 3: return Paint(TGrainySoftCoverage::Of(Data), Kind);
    case 4: return Paint(TGrainyEdgeCoverage::Of(Data), Kind);
    case 5: return Paint(TGrainyHardCoverage::Of(Data), Kind);
    default: return Paint(TSoftCoverage::Of(Data), Kind);
  }
}

}  // namespace velvorin
