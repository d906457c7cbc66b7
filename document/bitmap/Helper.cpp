#include "document/bitmap/Helper.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace velvorin {

namespace {

bool IsAffine(const TTesselTransformation& Transformation) {
  const std::type_info& type = typeid(Transformation);
  return type == typeid(TTesselAffineTransformation) || type == typeid(TTesselAffineReverseTransformation);
}

// Transform256 of Count pixels of row Y from X rightwards. An affine transformation's
// sums are each found from the left neighbour's by one step (unsigned, so they wrap as
// its products would: the values agree); any other takes its own mapping per pixel.
void Transform256Row(TTesselTransformation& Transformation, int32_t X, int32_t Y, int32_t Count, TPoint* Src) {
  if (!IsAffine(Transformation)) {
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

// The fixed-point row of an affine transformation, Count pixels from X, when none of
// its positions saturates (else False and nothing written): the positions then follow
// one straight line, so the pixels inside SrcClip are one run, found from both ends,
// and the run's first and last pixels bound the source pixels it uses.
bool AffineRow256(const TTesselAffineTransformation& T, const TRect& SrcClip, int32_t X, int32_t Y, int32_t Count,
                  TPoint* P, TRect& SrcArea) {
  using TWide = __int128;
  const TWide x0 = TWide(X) * T.FA + TWide(Y) * T.FB + T.FC + 7, x1 = x0 + TWide(Count - 1) * T.FA;
  const TWide y0 = TWide(X) * T.FD + TWide(Y) * T.FE + T.FF + 7, y1 = y0 + TWide(Count - 1) * T.FD;
  const auto fits = [](TWide V) { return (V >> 4) >= INT32_MIN && (V >> 4) <= INT32_MAX; };
  if (!fits(x0) || !fits(x1) || !fits(y0) || !fits(y1)) return false;
  const int64_t sx = int64_t(x0), sy = int64_t(y0), stepX = T.FA, stepY = T.FD;
  const auto at = [&](int32_t I) { return TPoint{int32_t((sx + I * stepX) >> 4), int32_t((sy + I * stepY) >> 4)}; };
  const auto inside = [&](const TPoint& Q) {
    const int32_t ix = Q.X >> 8, iy = Q.Y >> 8;
    return ix >= SrcClip.Left && ix < SrcClip.Right && iy >= SrcClip.Top && iy < SrcClip.Bottom;
  };
  int32_t first = 0, last = Count;
  while (first < last && !inside(at(first))) P[first++] = NoSourcePoint;
  while (last > first && !inside(at(last - 1))) P[--last] = NoSourcePoint;
  for (int32_t i = first; i < last; ++i) P[i] = at(i);
  if (first < last) {
    const TPoint a = P[first], b = P[last - 1];
    SrcArea.Left = std::min({SrcArea.Left, a.X >> 8, b.X >> 8});
    SrcArea.Right = std::max({SrcArea.Right, a.X >> 8, b.X >> 8});
    SrcArea.Top = std::min({SrcArea.Top, a.Y >> 8, b.Y >> 8});
    SrcArea.Bottom = std::max({SrcArea.Bottom, a.Y >> 8, b.Y >> 8});
  }
  return true;
}

template <bool FixedPoint>
void BuildPoints(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area, TTesselTransformation& Transformation,
                 TRect& SrcArea) {
  const int32_t w = Area.Right - Area.Left + 1, h = Area.Bottom - Area.Top + 1;
  Buffer.Resize(w > 0 && h > 0 ? w * h : 0);
  SrcArea = TRect{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
  TPoint* p = Buffer.Data();
  const bool affine = IsAffine(Transformation);
  for (int32_t y = Area.Top; y <= Area.Bottom; ++y) {
    if constexpr (FixedPoint) {
      if (affine && AffineRow256(static_cast<const TTesselAffineTransformation&>(Transformation), SrcClip, Area.Left,
                                 y, w, p, SrcArea)) {
        p += w;
        continue;
      }
      Transform256Row(Transformation, Area.Left, y, w, p);
    }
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
