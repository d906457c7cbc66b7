#include "document/bitmap/Helper.h"

#include <algorithm>
#include <climits>

namespace velvorin {

namespace {

template <bool FixedPoint>
void BuildPoints(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area, TTesselTransformation& Transformation,
                 TRect& SrcArea) {
  const int32_t w = Area.Right - Area.Left + 1, h = Area.Bottom - Area.Top + 1;
  Buffer.Resize(w > 0 && h > 0 ? w * h : 0);
  SrcArea = TRect{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
  TPoint* p = Buffer.Data();
  for (int32_t y = Area.Top; y <= Area.Bottom; ++y) {
    if constexpr (FixedPoint) Transformation.Transform256Row(Area.Left, y, w, p);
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
