#include "tessel/display/GridGuidesOverlay.h"

#include <algorithm>
#include <cmath>

#include "tessel/LineClipping.h"
#include "tessel/Transfer.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

constexpr int32_t FarAway = 99999;

int32_t ToInt(double v) { return static_cast<int32_t>(std::clamp(std::nearbyint(v), double(INT32_MIN), double(INT32_MAX))); }

uint32_t Opaque(const TColorRGB8& c) {
  return 0xFF000000u | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | uint32_t(c.B);
}

struct TSegment {
  TPoint A, B;
};

// The drawing context of one paint.
class TAidPainter {
 public:
  TAidPainter(TTesselCustomImage& image, const TRect& clip)
      : FImage(image), FDocument(*image.Document()), FGrid(*FDocument.Grid()), FBuffer(*image.Buffer()), FClip(clip) {
    FScale = image.Scale();
    FOffsetX = image.OffsetHorz();
    FOffsetY = image.OffsetVert();
    FRotated = image.IsRotated();
  }

  void Grid();
  void Guides();
  void Perspective();

 private:
  int32_t MapX(double x) const { return ToInt(x * FScale + FOffsetX); }
  int32_t MapY(double y) const { return ToInt(y * FScale + FOffsetY); }
  TPoint Map(const TPoint& p) const { return TPoint{MapX(p.X), MapY(p.Y)}; }
  TSegment Rotate(TSegment s) {
    if (FRotated) s = TSegment{FImage.RotateViewportPoint(s.A), FImage.RotateViewportPoint(s.B)};
    return s;
  }
  static bool Clip(TSegment& s, const TRect& r) {
    return !r.IsEmpty() && ClipLine(s.A.X, s.A.Y, s.B.X, s.B.Y, r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  }
  void Draw(const TSegment& s, uint32_t colour) {
    TTesselBackBufferHelper::Line(FBuffer, s.A.X, s.A.Y, s.B.X, s.B.Y, colour, TTesselDrawMode::Copy, false);
  }
  // Rotate first, then clip to the paint area.
  void RotateClipDraw(TSegment s, uint32_t colour) {
    s = Rotate(s);
    if (Clip(s, FClip)) Draw(s, colour);
  }
  // Clip first (to r), then rotate.
  void ClipRotateDraw(TSegment s, const TRect& r, uint32_t colour) {
    if (Clip(s, r)) Draw(Rotate(s), colour);
  }
  // A fan line in document coordinates.
  void FanLine(double x1, double y1, double x2, double y2, uint32_t colour) {
    ClipRotateDraw(TSegment{TPoint{MapX(x1), MapY(y1)}, TPoint{MapX(x2), MapY(y2)}}, FArea, colour);
  }
  void HorizontalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t colour);
  void VerticalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t colour);
  void Sides(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t colour) {
    FanLine(A.X, A.Y, B.X, B.Y, colour);
    FanLine(B.X, B.Y, C.X, C.Y, colour);
    FanLine(C.X, C.Y, D.X, D.Y, colour);
    FanLine(D.X, D.Y, A.X, A.Y, colour);
  }
  void HorizonMarks();

  TTesselCustomImage& FImage;
  TTesselDocument& FDocument;
  TTesselGrid& FGrid;
  TTesselBackBuffer& FBuffer;
  TRect FClip;
  TRect FArea;
  float FScale;
  float FOffsetX, FOffsetY;
  bool FRotated;
};

void TAidPainter::Grid() {
  // Sizes below 1 would never advance.
  const int64_t step = std::max(FGrid.GridSize(), 1);
  const uint32_t colour = Opaque(FGrid.GridColor());
  const TRect b = FImage.GetBitmapRect();
  if (FRotated) {
    for (int64_t y0 = 0; y0 < FDocument.Height(); y0 += step) {
      const int32_t y = MapY(double(y0));
      RotateClipDraw(TSegment{TPoint{b.Left, y}, TPoint{b.Right, y}}, colour);
    }
    for (int64_t x0 = 0; x0 < FDocument.Width(); x0 += step) {
      const int32_t x = MapX(double(x0));
      RotateClipDraw(TSegment{TPoint{x, b.Top}, TPoint{x, b.Bottom}}, colour);
    }
    return;
  }
  const TRect r = IntersectRect(b, FClip);
  if (r.IsEmpty()) return;
  for (int64_t y0 = 0; y0 < FDocument.Height(); y0 += step) {
    const int32_t y = MapY(double(y0));
    if (y < r.Top) continue;
    if (y >= r.Bottom) break;
    Draw(TSegment{TPoint{r.Left, y}, TPoint{r.Right, y}}, colour);
  }
  for (int64_t x0 = 0; x0 < FDocument.Width(); x0 += step) {
    const int32_t x = MapX(double(x0));
    if (x < r.Left) continue;
    if (x >= r.Right) break;
    Draw(TSegment{TPoint{x, r.Top}, TPoint{x, r.Bottom}}, colour);
  }
}

void TAidPainter::Guides() {
  TTesselGuidesCollection* guides = FDocument.Guides();
  const uint32_t colour = Opaque(FGrid.GuidesColor());
  for (int32_t i = 0; i < guides->Count(); ++i) {
    const TTesselGuideItem& g = guides->Items(i);
    if (g.Orientation == TTesselGuideOrientation::Vertical) {
      const int32_t x = MapX(g.Position);
      RotateClipDraw(TSegment{TPoint{x, -FarAway}, TPoint{x, FBuffer.Height() + FarAway}}, colour);
    } else {
      const int32_t y = MapY(g.Position);
      RotateClipDraw(TSegment{TPoint{-FarAway, y}, TPoint{FBuffer.Width() + FarAway, y}}, colour);
    }
  }
}

// The rows of a fan between the apex side and the base, H the signed distance from
// the apex side to the base along the fan's axis: they start N rows apart at the base
// and close up to every third row toward the apex. Row(k, position) draws one.
template <class TRow>
void FanRows(int64_t H, int64_t ApexSide, int64_t BaseSide, int64_t Spacing, TRow Row) {
  if (H == 0) return;
  const int64_t h = H < 0 ? -H : H;
  const int64_t n = std::llrint(double(h) / (100.0 / double(Spacing) * 3.5));
  const float e = float(n) / float(h);
  int64_t gap = n - int64_t(std::ceil(e));
  int64_t k = 1, i = 0;
  for (int64_t step = 0; step < h; ++step) {
    const int64_t position = H > 0 ? ApexSide + (h - 1 - step) : BaseSide + step;
    if (i >= gap) {
      Row(k, h, position);
      gap = std::max<int64_t>(3, n - std::llrint(double(k) * e));
      i = 0;
    }
    ++k;
    ++i;
  }
}

// The rays of a fan, Spacing apart along the base on both sides of its middle Mb
// (up to High - 1 and down to Low - 1); Ray(m, position, sign) draws one.
template <class TRay>
void FanRays(int64_t Mb, int64_t High, int64_t Low, int64_t Spacing, TRay Ray) {
  int64_t counter = Spacing / 2;
  double m = 0.5;
  for (int64_t p = Mb; p < High; ++p, ++counter)
    if (counter == Spacing) {
      Ray(m, p, 1.0);
      counter = 0;
      m += 1;
    }
  counter = Spacing / 2;
  m = 0.5;
  for (int64_t p = Mb; p >= Low - 1; --p, ++counter)
    if (counter == Spacing) {
      Ray(m, p, -1.0);
      counter = 0;
      m += 1;
    }
}

void TAidPainter::HorizontalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t colour) {
  const int64_t s = FGrid.PerspectiveSpacing();
  FanRows(int64_t(D.Y) - A.Y, A.Y, D.Y, s, [&](int64_t k, int64_t h, int64_t y) {
    const float left = float(k) * float(A.X - D.X) / float(h);
    const float right = float(k) * float(B.X - C.X) / float(h);
    FanLine(D.X + std::nearbyint(left), double(y), C.X + std::nearbyint(right), double(y), colour);
  });
  const int64_t ma = A.X + (int64_t(B.X) - A.X) / 2;
  const float r = C.X != D.X ? float(B.X - A.X) / float(C.X - D.X) : 0.0f;
  FanRays(D.X + (int64_t(C.X) - D.X) / 2, C.X, D.X, s, [&](double m, int64_t x, double sign) {
    FanLine(ma + sign * r * s * m, A.Y, double(x), D.Y, colour);
  });
  Sides(A, B, C, D, colour);
}

void TAidPainter::VerticalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t colour) {
  const int64_t s = FGrid.PerspectiveSpacing();
  FanRows(int64_t(B.X) - A.X, A.X, B.X, s, [&](int64_t k, int64_t h, int64_t x) {
    const float top = float(k) * float(A.Y - B.Y) / float(h);
    const float bottom = float(k) * float(C.Y - D.Y) / float(h);
    FanLine(double(x), B.Y + std::nearbyint(top), double(x), C.Y - std::nearbyint(bottom), colour);
  });
  const int64_t ma = D.Y + (int64_t(A.Y) - D.Y) / 2;
  const float r = B.Y != C.Y ? float(A.Y - D.Y) / float(B.Y - C.Y) : 0.0f;
  FanRays(B.Y + (int64_t(C.Y) - B.Y) / 2, C.Y, B.Y, s, [&](double m, int64_t y, double sign) {
    FanLine(A.X, ma + sign * r * s * m, B.X, double(y), colour);
  });
  Sides(A, B, C, D, colour);
}

void TAidPainter::HorizonMarks() {
  const uint32_t colour = Opaque(FGrid.GuidesColor());
  const TRect b = FImage.GetBitmapRect();
  const TPoint p1 = FGrid.PerspectivePoint1(), p2 = FGrid.PerspectivePoint2();
  const int32_t y = b.Top + ToInt(double(p1.Y) * FScale);
  RotateClipDraw(TSegment{TPoint{-FarAway, y}, TPoint{FBuffer.Width() + FarAway, y}}, colour);
  const int32_t x = b.Left + ToInt(double(p1.X) * FScale);
  ClipRotateDraw(TSegment{TPoint{x, y - 6}, TPoint{x, y}}, FClip, colour);
  if (!FGrid.Has(TTesselGridElement::HPerspective)) {
    const int32_t y2 = b.Top + ToInt(double(p2.Y) * FScale);
    ClipRotateDraw(TSegment{TPoint{0, y2}, TPoint{FBuffer.Width(), y2}}, FClip, colour);
  }
}

void TAidPainter::Perspective() {
  const bool extended = FGrid.Has(TTesselGridElement::EPerspective);
  FArea = extended ? TRect{-FarAway, -FarAway, FBuffer.Width() + FarAway, FBuffer.Height() + FarAway}
                   : FImage.GetBitmapRect();
  const int32_t w = FDocument.Width();
  const TPoint p1 = FGrid.PerspectivePoint1(), p2 = FGrid.PerspectivePoint2();
  if (FGrid.Has(TTesselGridElement::HPerspective))
    HorizontalFan(p1, p1, TPoint{3 * w, p2.Y}, TPoint{-2 * w, p2.Y}, Opaque(FGrid.PerspectiveHColor()));
  if (FGrid.Has(TTesselGridElement::VPerspective)) {
    const int32_t length = ToInt(1.5 * w);
    if (p2.Y < p1.Y)
      VerticalFan(p1, p2, TPoint{p2.X, p2.Y + length}, p1, Opaque(FGrid.PerspectiveVColor()));
    else
      VerticalFan(p1, TPoint{p2.X, p2.Y - length}, p2, p1, Opaque(FGrid.PerspectiveVColor()));
  }
  if (extended) HorizonMarks();
}

}  // namespace

void TTesselGridGuidesOverlay::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  if (!Image || !Image->Document() || !Image->Buffer() || !Visible()) return;
  TTesselGrid& grid = *Image->Document()->Grid();
  if (grid.Elements() == 0) return;
  TAidPainter painter(*Image, ClipRect);
  if (grid.Has(TTesselGridElement::Grid)) painter.Grid();
  if (grid.Has(TTesselGridElement::Perspective)) painter.Perspective();
  if (grid.Has(TTesselGridElement::Guides)) painter.Guides();
}

}  // namespace velvorin
