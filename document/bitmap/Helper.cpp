#include "document/bitmap/Helper.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace velvorin {

namespace {

// Transform256 of Count pixels of row Y from X rightwards. An affine transformation's
// sums are each found from the left neighbour's by one step (unsigned, so they wrap as
// its products would: the values agree); any other takes its own mapping per pixel.
void Transform256Row(TTesselTransformation& Transformation, int32_t X, int32_t Y, int32_t Count, TPoint* Src) {
  const std::type_info& type = typeid(Transformation);
  if (type != typeid(TTesselAffineTransformation) && type != typeid(TTesselAffineReverseTransformation)) {
    for (int32_t i = 0; i < Count; ++i) Transformation.Transform256(X + i, Y, Src[i].X, Src[i].Y);
    return;
  }
  const auto& t = static_cast<const TTesselAffineTransformation&>(Transformation);
  const auto saturate = [](uint64_t V) {
    return int32_t(std::clamp<int64_t>(int64_t(V) >> 4, INT32_MIN, INT32_MAX));
  };
  uint64_t sx = uint64_t(int64_t(X) * t.FA + int64_t(Y) * t.FB + t.FC + 7);
  uint64_t sy = uint64_t(int64_t(X) * t.FD + int64_t(Y) * t.FE + t.FF + 7);
  for (int32_t i = 0; i < Count; ++i, sx += uint64_t(t.FA), sy += uint64_t(t.FD)) Src[i] = TPoint{saturate(sx), saturate(sy)};
}

template <bool FixedPoint>
void BuildPoints(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area, TTesselTransformation& Transformation,
                 TRect& SrcArea) {
  const int32_t w = Area.Right - Area.Left + 1, h = Area.Bottom - Area.Top + 1;
  Buffer.Resize(w > 0 && h > 0 ? w * h : 0);
  SrcArea = TRect{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
  TPoint* p = Buffer.Data();
  for (int32_t y = Area.Top; y <= Area.Bottom; ++y) {
    if constexpr (FixedPoint) Transform256Row(Transformation, Area.Left, y, w, p);
    for (int32_t x = Area.Left; x <= Area.Right; ++x, ++p) {
      int32_t sx, sy;
      if constexpr (FixedPoint)
        sx = p->X, sy = p->Y;
      else
        Transformation.Transform(x, y, sx, sy);
      const int32_t ix = FixedPoint ? sx >> 8 : sx, iy = FixedPoint ? sy >> 8 : sy;
      if (ix < SrcClip.Left || ix >= SrcClip.Right || iy < SrcClip.Top || iy >= SrcClip.Bottom) {
        *p = NoSourcePoint;
        continue;
      }
      *p = TPoint{sx, sy};
      SrcArea.Left = std::min(SrcArea.Left, ix), SrcArea.Top = std::min(SrcArea.Top, iy);
      SrcArea.Right = std::max(SrcArea.Right, ix), SrcArea.Bottom = std::max(SrcArea.Bottom, iy);
    }
  }
  ++SrcArea.Right, ++SrcArea.Bottom;
}

}  // namespace

void TBitmapTransformationHelper::CreatePointBuffer(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area,
                                                    TTesselTransformation& Transformation, TRect& SrcArea) {
  BuildPoints<false>(Buffer, SrcClip, Area, Transformation, SrcArea);
}

void TBitmapTransformationHelper::CreatePointBuffer256(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area,
                                                       TTesselTransformation& Transformation, TRect& SrcArea) {
  BuildPoints<true>(Buffer, SrcClip, Area, Transformation, SrcArea);
}

TRect TBitmapTransformationHelper::SourceClip(TTesselBitmap& Src, TTesselTransformation& Transformation) {
  return IntersectRect(Transformation.SrcRectI(), Src.BoundsRect());
}

}  // namespace velvorin
