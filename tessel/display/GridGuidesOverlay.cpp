/*
 * Draws the grid, the guides and the perspective fans into the image control's back buffer while
 * overlays are painted. Paint builds one TAidPainter per paint. The painter snapshots the view's
 * scale, offsets and rotation, maps document coordinates to control pixels, and draws every
 * segment as a copy-mode line. A segment is either rotated and then clipped to the paint
 * rectangle, or clipped to an area and then rotated. Guide and horizon lines reach FarAway past
 * the buffer so they still cross it after turning.
 */
#include "tessel/display/GridGuidesOverlay.h"

#include <algorithm>
#include <cmath>

#include "tessel/LineClipping.h"
#include "tessel/Transfer.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

// The number of pixels by which guide and horizon lines reach past the buffer, and by which the
// extended perspective area grows.
constexpr int32_t FarAway = 99999;

// Rounds, then clamps to the int32 range before the cast, so huge mapped values saturate instead
// of overflowing the conversion.
int32_t ToInt(double V) { return static_cast<int32_t>(std::clamp(std::nearbyint(V), double(INT32_MIN), double(INT32_MAX))); }

// Alpha is forced to 255, so the aid lines replace the pixels under them.
uint32_t Opaque(const TColorRGB8& C) {
  return 0xFF000000u | uint32_t(C.R) << 16 | uint32_t(C.G) << 8 | uint32_t(C.B);
}

struct TSegment {
  TPoint A, B;
};

// The drawing context of one paint.
class TAidPainter {
 public:
  // Scale, offsets and rotation are read once, so one paint uses a single view state.
  TAidPainter(TTesselCustomImage& Image, const TRect& Clip)
      : FImage(Image), FDocument(*Image.Document()), FGrid(*FDocument.Grid()), FBuffer(*Image.Buffer()), FClip(Clip) {
    FScale = Image.Scale();
    FOffsetX = Image.OffsetHorz();
    FOffsetY = Image.OffsetVert();
    FRotated = Image.IsRotated();
  }

  void Grid();
  void Guides();
  void Perspective();

 private:
  // Maps document to control pixels: a document x of 10 at scale 2 with offset 30 maps to 50.
  int32_t MapX(double X) const { return ToInt(X * FScale + FOffsetX); }
  int32_t MapY(double Y) const { return ToInt(Y * FScale + FOffsetY); }
  TPoint Map(const TPoint& P) const { return TPoint{MapX(P.X), MapY(P.Y)}; }
  // In a turned view both ends go through the image's viewport rotation; otherwise the segment
  // passes unchanged.
  TSegment Rotate(TSegment S) {
    if (FRotated) S = TSegment{FImage.RotateViewportPoint(S.A), FImage.RotateViewportPoint(S.B)};
    return S;
  }
  // R's Right and Bottom are exclusive, hence the -1 for ClipLine's inclusive bounds. An empty R
  // rejects every segment.
  static bool Clip(TSegment& S, const TRect& R) {
    return !R.IsEmpty() && ClipLine(S.A.X, S.A.Y, S.B.X, S.B.Y, R.Left, R.Top, R.Right - 1, R.Bottom - 1);
  }
  void Draw(const TSegment& S, uint32_t Colour) {
    // The end pixel is left out.
    TTesselBackBufferHelper::Line(FBuffer, S.A.X, S.A.Y, S.B.X, S.B.Y, Colour, TTesselDrawMode::Copy, false);
  }
  // Rotate first, then clip to the paint area.
  void RotateClipDraw(TSegment S, uint32_t Colour) {
    S = Rotate(S);
    if (Clip(S, FClip)) Draw(S, Colour);
  }
  // Clip first (to r), then rotate.
  void ClipRotateDraw(TSegment S, const TRect& R, uint32_t Colour) {
    if (Clip(S, R)) Draw(Rotate(S), Colour);
  }
  // A fan line in document coordinates.
  void FanLine(double X1, double Y1, double X2, double Y2, uint32_t Colour) {
    // Fan lines are clipped to FArea, which Perspective sets, before they are rotated.
    ClipRotateDraw(TSegment{TPoint{MapX(X1), MapY(Y1)}, TPoint{MapX(X2), MapY(Y2)}}, FArea, Colour);
  }
  void HorizontalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t Colour);
  void VerticalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t Colour);
  void Sides(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t Colour) {
    FanLine(A.X, A.Y, B.X, B.Y, Colour);
    FanLine(B.X, B.Y, C.X, C.Y, Colour);
    FanLine(C.X, C.Y, D.X, D.Y, Colour);
    FanLine(D.X, D.Y, A.X, A.Y, Colour);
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

// In an unturned view the lines are clipped to the bitmap within the paint rectangle. In a turned
// view each full-length line is turned and clipped on its own.
void TAidPainter::Grid() {
  // Sizes below 1 would never advance.
  const int64_t step = std::max(FGrid.GridSize(), 1);
  const uint32_t colour = Opaque(FGrid.GridColor());
  const TRect b = FImage.GetBitmapRect();
  if (FRotated) {
    // The counters are 64-bit, so adding the step past the document size cannot overflow.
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
    // Mapped positions grow with the document coordinate, since the scale is positive. Lines
    // before the area are therefore skipped, and the first line past it ends the loop.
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

// Each guide becomes a line across the whole buffer, plus FarAway on both sides, at its mapped
// position.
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
  // A zero distance has no rows.
  if (H == 0) return;
  const int64_t h = H < 0 ? -H : H;
  // With h 700 and Spacing 10 the divisor is 100 / 10 * 3.5 = 35, so n is 20 and e is 20 / 700.
  const int64_t n = std::llrint(double(h) / (100.0 / double(Spacing) * 3.5));
  const float e = float(n) / float(h);
  // In that example gap starts at 19, so the first row falls on step 19 with k 20. Later gaps are
  // n - round(k*e): 19 at k 20, 10 at k 350, and never below 3.
  int64_t gap = n - int64_t(std::ceil(e));
  int64_t k = 1, i = 0;
  for (int64_t step = 0; step < h; ++step) {
    // The walk starts at the base either way. For positive H the base lies past the apex side, so
    // positions count down from ApexSide + h - 1. For negative H they count up from BaseSide.
    const int64_t position = H > 0 ? ApexSide + (h - 1 - step) : BaseSide + step;
    if (i >= gap) {
      Row(k, h, position);
      gap = std::max<int64_t>(3, n - std::llrint(double(k) * e));
      i = 0;
    }
    // k counts every step, drawn or not, so it equals the step number plus one when Row is called.
    ++k;
    ++i;
  }
}

// The rays of a fan, Spacing apart along the base on both sides of its middle Mb
// (up to High - 1 and down to Low - 1); Ray(m, position, sign) draws one.
template <class TRay>
void FanRays(int64_t Mb, int64_t High, int64_t Low, int64_t Spacing, TRay Ray) {
  // Starting the counter at Spacing/2 puts the first ray half a spacing from the middle. With
  // Spacing 10, rays fall at Mb+5, Mb+15, ... and at Mb-5, Mb-15, ...
  int64_t counter = Spacing / 2;
  // m runs 0.5, 1.5, 2.5, and so on. It is the ray's distance from the middle in spacings, which
  // the caller uses to place the ray's apex end.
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

void TAidPainter::HorizontalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t Colour) {
  const int64_t s = FGrid.PerspectiveSpacing();
  FanRows(int64_t(D.Y) - A.Y, A.Y, D.Y, s, [&](int64_t K, int64_t H, int64_t Y) {
    // The row ends slide from the base corners D and C toward A and B as K grows, and reach them
    // when K equals H.
    const float left = float(K) * float(A.X - D.X) / float(H);
    const float right = float(K) * float(B.X - C.X) / float(H);
    FanLine(D.X + std::nearbyint(left), double(Y), C.X + std::nearbyint(right), double(Y), Colour);
  });
  const int64_t ma = A.X + (int64_t(B.X) - A.X) / 2;
  // r is the ratio of the apex side to the base. A single-point apex gives r 0, so every ray meets
  // there; a zero-width base also gives 0.
  const float r = C.X != D.X ? float(B.X - A.X) / float(C.X - D.X) : 0.0f;
  FanRays(D.X + (int64_t(C.X) - D.X) / 2, C.X, D.X, s, [&](double M, int64_t X, double Sign) {
    // Each ray runs from the apex side at A.Y to the base at D.Y.
    FanLine(ma + Sign * r * s * M, A.Y, double(X), D.Y, Colour);
  });
  Sides(A, B, C, D, Colour);
}

void TAidPainter::VerticalFan(TPoint A, TPoint B, TPoint C, TPoint D, uint32_t Colour) {
  const int64_t s = FGrid.PerspectiveSpacing();
  // Works like the horizontal fan turned a quarter: rows are columns between A.X and B.X, and rays
  // run from column A.X to column B.X.
  FanRows(int64_t(B.X) - A.X, A.X, B.X, s, [&](int64_t K, int64_t H, int64_t X) {
    const float top = float(K) * float(A.Y - B.Y) / float(H);
    const float bottom = float(K) * float(C.Y - D.Y) / float(H);
    FanLine(double(X), B.Y + std::nearbyint(top), double(X), C.Y - std::nearbyint(bottom), Colour);
  });
  const int64_t ma = D.Y + (int64_t(A.Y) - D.Y) / 2;
  const float r = B.Y != C.Y ? float(A.Y - D.Y) / float(B.Y - C.Y) : 0.0f;
  FanRays(B.Y + (int64_t(C.Y) - B.Y) / 2, C.Y, B.Y, s, [&](double M, int64_t Y, double Sign) {
    FanLine(A.X, ma + Sign * r * s * M, B.X, double(Y), Colour);
  });
  Sides(A, B, C, D, Colour);
}

void TAidPainter::HorizonMarks() {
  const uint32_t colour = Opaque(FGrid.GuidesColor());
  const TRect b = FImage.GetBitmapRect();
  const TPoint p1 = FGrid.PerspectivePoint1(), p2 = FGrid.PerspectivePoint2();
  // The horizon lies at p1.Y, measured from the bitmap's top edge, and spans the buffer plus
  // FarAway on both sides.
  const int32_t y = b.Top + ToInt(double(p1.Y) * FScale);
  RotateClipDraw(TSegment{TPoint{-FarAway, y}, TPoint{FBuffer.Width() + FarAway, y}}, colour);
  const int32_t x = b.Left + ToInt(double(p1.X) * FScale);
  // A 6-pixel tick above the horizon marks p1's x position.
  ClipRotateDraw(TSegment{TPoint{x, y - 6}, TPoint{x, y}}, FClip, colour);
  // A line at p2.Y is drawn only when the horizontal fan is off.
  if (!FGrid.Has(TTesselGridElement::HPerspective)) {
    const int32_t y2 = b.Top + ToInt(double(p2.Y) * FScale);
    ClipRotateDraw(TSegment{TPoint{0, y2}, TPoint{FBuffer.Width(), y2}}, FClip, colour);
  }
}

void TAidPainter::Perspective() {
  const bool extended = FGrid.Has(TTesselGridElement::EPerspective);
  // In the extended mode fan lines may run FarAway past the buffer; otherwise they stop at the
  // bitmap rectangle.
  FArea = extended ? TRect{-FarAway, -FarAway, FBuffer.Width() + FarAway, FBuffer.Height() + FarAway}
                   : FImage.GetBitmapRect();
  const int32_t w = FDocument.Width();
  const TPoint p1 = FGrid.PerspectivePoint1(), p2 = FGrid.PerspectivePoint2();
  // The horizontal fan's apex collapses to p1. Its base row at p2.Y reaches from -2 to 3 document
  // widths, so its rays span well past the image sides.
  if (FGrid.Has(TTesselGridElement::HPerspective))
    HorizontalFan(p1, p1, TPoint{3 * w, p2.Y}, TPoint{-2 * w, p2.Y}, Opaque(FGrid.PerspectiveHColor()));
  if (FGrid.Has(TTesselGridElement::VPerspective)) {
    // The vertical fan's base is a column at p2.X, 1.5 document widths long. It runs downward when
    // p2 is above p1, and upward otherwise.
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
  // Nothing is drawn without an image, a document or a buffer, or when the overlay is hidden. An
  // empty element set skips the painter.
  if (!Image || !Image->Document() || !Image->Buffer() || !Visible()) return;
  TTesselGrid& grid = *Image->Document()->Grid();
  if (grid.Elements() == 0) return;
  TAidPainter painter(*Image, ClipRect);
  // In copy mode the draw order decides what is on top: guides, drawn last, cover the perspective
  // lines, which cover the grid.
  if (grid.Has(TTesselGridElement::Grid)) painter.Grid();
  if (grid.Has(TTesselGridElement::Perspective)) painter.Perspective();
  if (grid.Has(TTesselGridElement::Guides)) painter.Guides();
}

}  // namespace velvorin
