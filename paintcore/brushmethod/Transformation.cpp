/*
 * Maps a destination pixel to a source position in 1/256 pixel through the tiled displacement
 * field: the field cell under the pixel, less the integer offset, is scaled into source units and
 * added to the pixel's own mapped position. PrepareTransform turns the source and mapping
 * rectangles and the scaling into 16.16 factors, and SourceOf combines them in 64 bits with
 * 128-bit products. Scale and SetMappingRect only store values that PrepareTransform reads later,
 * while SetOffset acts at once. Float results are rounded with saturation, so NaN gives 0 and huge
 * values stop at the int32 limits.
 */
#include "paintcore/brushmethod/Transformation.h"

#include <climits>
#include <cmath>

namespace velvorin {

namespace {

// Rounds in the current rounding mode (half to even by default), then clamps into the int32 range;
// NaN, the only value unequal to itself, gives 0.
int32_t SaturatedRound(double V) {
  if (!(V == V)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(V), double(INT32_MIN), double(INT32_MAX)));
}

// A float to 16.16 fixed point, saturated: 1.5 becomes 98304, and anything beyond about ±32768
// stops at the int32 limits.
TFixed ToFixed(float V) { return SaturatedRound(double(V) * 65536.0); }

// Cells of a map side per unit of a rectangle side. A map of one cell or a rectangle
// of no extent has no ratio to speak of (it would divide by zero): it counts as 1.
float CellsPerUnit(int32_t Cells, float Left, float Right) {
  const double span = double(Right) - double(Left);
  if (Cells <= 1 || span == 0 || !std::isfinite(span)) return 1;
  // For example, 101 cells over 0..100 give 1, and 101 cells over 0..50 give 2.
  return static_cast<float>(double(Cells - 1) / span);
}

// The 64-bit product shifted right by 16; 128-bit inside, so far pixels do not wrap.
int64_t FixedMul64(int64_t A, int64_t B) { return static_cast<int64_t>((static_cast<__int128>(A) * B) >> 16); }

}  // namespace

TPaintCoreWarpTransformation::TPaintCoreWarpTransformation() : FVectorMap(new TPaintCoreTiledVectorMap) {
  // Sets the float, integer and fixed forms of the offset together, so the first lookups start
  // from a zero offset.
  SetOffset(TFloatPoint{0, 0});
}

// The transformation owns the field it allocated in the constructor.
TPaintCoreWarpTransformation::~TPaintCoreWarpTransformation() { delete FVectorMap; }

void TPaintCoreWarpTransformation::Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) {
  SrcX = DstX;
  SrcY = DstY;
}

int32_t TPaintCoreWarpTransformation::SourceOf(int64_t Dst, TFixed Vector, TFixed DstTranslation, TFixed DstScale,
                                               TFixed CombinedScaling, TFixed SrcScale, TFixed SrcTranslation) const {
  // All values are 16.16. c is the destination's distance from the mapping rectangle in cells, d
  // the field vector times the combined scaling, and h their sum taken back into source units.
  // With one cell per pixel, no translation and scaling 1, Dst 10 and a vector of 1.5 (98304) give
  // a position of 11.5, returned as 2944.
  const int64_t c = FixedMul64(Dst * 65536 - DstTranslation, DstScale);
  const int64_t d = FixedMul64(Vector, CombinedScaling);
  const int64_t h = FixedMul64(c + d, SrcScale);
  // The position passes through float before the final ×256 rounding, so it keeps only single
  // precision.
  const float position = static_cast<float>(double(h + SrcTranslation) * (1.0 / 65536.0));
  return SaturatedRound(double(position) * 256.0);
}

void TPaintCoreWarpTransformation::Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) {
  // This read is unchecked, so the shifted position must lie inside the field's loaded rectangle.
  const TPaintCoreFixedPoint v = FVectorMap->GetFixedVector(DstX - FOffsetInt.X, DstY - FOffsetInt.Y);
  SrcX256 = SourceOf(DstX, v.X, FDstTranslationFixed.X, FDstScaleFixed.X, FCombinedScalingFixed.X, FSrcScaleFixed.X,
                     FSrcTranslationFixed.X);
  SrcY256 = SourceOf(DstY, v.Y, FDstTranslationFixed.Y, FDstScaleFixed.Y, FCombinedScalingFixed.Y, FSrcScaleFixed.Y,
                     FSrcTranslationFixed.Y);
}

bool TPaintCoreWarpTransformation::TransformEx256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) {
  // The subtraction is made in 64 bits, so an extreme DstX does not overflow before the cast;
  // outside the loaded rectangle the checked read gives a zero vector.
  const TPaintCoreFixedPoint v =
      FVectorMap->GetFixedVectorS(int32_t(int64_t(DstX) - FOffsetInt.X), int32_t(int64_t(DstY) - FOffsetInt.Y));
  // A zero vector means no displacement, so the pixel maps to itself: (3, 4) gives (768, 1024).
  if (v.X == 0 && v.Y == 0) {
    SrcX256 = SaturatedRound(double(DstX) * 256.0);
    SrcY256 = SaturatedRound(double(DstY) * 256.0);
    return false;
  }
  SrcX256 = SourceOf(DstX, v.X, FDstTranslationFixed.X, FDstScaleFixed.X, FCombinedScalingFixed.X, FSrcScaleFixed.X,
                     FSrcTranslationFixed.X);
  SrcY256 = SourceOf(DstY, v.Y, FDstTranslationFixed.Y, FDstScaleFixed.Y, FCombinedScalingFixed.Y, FSrcScaleFixed.Y,
                     FSrcTranslationFixed.Y);
  return true;
}

void TPaintCoreWarpTransformation::PrepareTransform() {
  const int32_t w = FVectorMap->Width(), h = FVectorMap->Height();
  const TFloatRect& s = FSrcRect;
  const TFloatRect& m = FMappingRect;
  FSrcTranslationFloat = TFloatPoint{s.Left, s.Top};
  // The source scale is the reciprocal of the source's cells per unit, taking cells back into
  // source units. For w cells over 0..w-1, both scales are 1.
  FSrcScaleFloat = TFloatPoint{static_cast<float>(1.0 / double(CellsPerUnit(w, s.Left, s.Right))),
                               static_cast<float>(1.0 / double(CellsPerUnit(h, s.Top, s.Bottom)))};
  FDstTranslationFloat = TFloatPoint{m.Left, m.Top};
  FDstScaleFloat = TFloatPoint{CellsPerUnit(w, m.Left, m.Right), CellsPerUnit(h, m.Top, m.Bottom)};
  // The user scaling applies to the vector in cell units, on top of the destination scale.
  FCombinedScalingFloat = TFloatPoint{static_cast<float>(double(FDstScaleFloat.X) * FScalingFloat.X),
                                      static_cast<float>(double(FDstScaleFloat.Y) * FScalingFloat.Y)};
  const auto fixed = [](const TFloatPoint& P) { return TFixedPoint{ToFixed(P.X), ToFixed(P.Y)}; };
  FSrcTranslationFixed = fixed(FSrcTranslationFloat);
  FSrcScaleFixed = fixed(FSrcScaleFloat);
  FDstTranslationFixed = fixed(FDstTranslationFloat);
  FDstScaleFixed = fixed(FDstScaleFloat);
  FCombinedScalingFixed = fixed(FCombinedScalingFloat);
  // SourceOf reads only the fixed factors.
  FTransformValid = true;
}

TRect TPaintCoreWarpTransformation::GetTransformedBounds() {
  // Nearly the whole int32 range, because a displacement may be of any size.
  return TRect{-2147483647, -2147483647, 2147483647, 2147483647};
}

void TPaintCoreWarpTransformation::Scale(float Sx, float Sy) {
  FScalingFixed = TFixedPoint{ToFixed(Sx), ToFixed(Sy)};
  FScalingFloat = TFloatPoint{Sx, Sy};
}

void TPaintCoreWarpTransformation::SetOffset(const TFloatPoint& Value) {
  FOffset = Value;
  // The integer form indexes the field; the fixed form holds the same offset in 16.16.
  FOffsetInt = TPoint{SaturatedRound(Value.X), SaturatedRound(Value.Y)};
  FOffsetFixed = TFixedPoint{ToFixed(Value.X), ToFixed(Value.Y)};
}

}  // namespace velvorin
