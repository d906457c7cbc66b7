/*
 * Draws into the memory attached through TVectorBuffer with AGG. Path storage feeds a curve
 * converter, which feeds a transform for fills and a stroke converter plus transform for outlines.
 * The rasteriser collects one of these, and Sweep hands its scanlines to the renderer base in one
 * colour. The renderer base wraps the current pixel format, so every attach drops it and
 * SetPixelFormat rebuilds it. FillContours and BlendCoverRows skip the path and feed polylines or
 * ready coverage directly.
 */
#include "document/fonts/VectorBaseRenderer.h"

#include <agg_gamma_functions.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <cmath>

namespace velvorin {

namespace {

agg::rgba8 ToAgg(const TColorRGBA8& C) { return agg::rgba8(C.R, C.G, C.B, C.A); }

// Pixels; times the rasteriser's 256 sub-pixel steps still far inside 32 bits.
constexpr double MaxRasterCoordinate = double(1 << 22);

}  // namespace

void AddRectangle(agg::path_storage& Path, double X1, double Y1, double X2, double Y2) {
  Path.move_to(X1, Y1);
  Path.line_to(X2, Y1);
  Path.line_to(X2, Y2);
  Path.line_to(X1, Y2);
  Path.close_polygon();
}

// The converters hold references to members declared, and so constructed, before them. With gamma
// off, coverage is used linearly.
TVectorBaseRenderer::TVectorBaseRenderer()
    : FConvCurve(FPath), FConvStroke(FConvCurve), FPathTransform(FConvCurve, FTransform),
      FStrokeTransform(FConvStroke, FTransform) {
  FRasterizer.gamma(agg::gamma_none());
  FConvStroke.width(FLineWidth);
}

TVectorBaseRenderer::~TVectorBaseRenderer() = default;

void TVectorBaseRenderer::SetPixelFormat(TTesselColorFormat ColorFormat) {
  // The renderer base refers to the old pixel format, so it goes first; if the new format is
  // refused, it stays null and CanDraw is false.
  FRendererBase.reset();
  TVectorBuffer::SetPixelFormat(ColorFormat);
  FRendererBase = std::make_unique<TRendererBase>(*PixelFormat());
}

void TVectorBaseRenderer::SetClipBoxes() {
  if (!PixelFormat()) return;
  // The renderer base takes inclusive pixel bounds; the rasteriser takes an exclusive width and
  // height.
  FRendererBase->clip_box(0, 0, Width() - 1, Height() - 1);
  FRasterizer.clip_box(0.0, 0.0, double(Width()), double(Height()));
}

void TVectorBaseRenderer::Attach(TTesselBitmap* Bitmap, const TRect& Area, bool Clear, TVectorBufferOrder Order) {
  FRendererBase.reset();
  TVectorBuffer::Attach(Bitmap, Area, Clear, Order);
  SetClipBoxes();
}

void TVectorBaseRenderer::Attach(TTesselBuffer* Buffer, TVectorBufferOrder Order) {
  FRendererBase.reset();
  TVectorBuffer::Attach(Buffer, Order);
  SetClipBoxes();
}

void TVectorBaseRenderer::SetLineWidth(double Value) {
  FLineWidth = Value;
  FConvStroke.width(Value);
}

double TVectorBaseRenderer::TransformWidth(double W) const {
  double x0 = 0, y0 = 0, x1 = W, y1 = W;
  FTransform.transform(&x0, &y0);
  FTransform.transform(&x1, &y1);
  // Translation cancels out in the difference. Example: a uniform scale of 2 maps (3, 3) to (6,
  // 6), length 8.485, which gives 6.
  return 0.7071068 * std::hypot(x1 - x0, y1 - y0);
}

void TVectorBaseRenderer::Clear(const TColorRGBA8& C) {
  if (!PixelFormat() || !FRendererBase) return;
  FRendererBase->clear(ToAgg(C));
}

void TVectorBaseRenderer::Sweep(const TColorRGBA8& Color) {
  // Callers check that a renderer base exists. Without anti-aliasing, each covered pixel takes the
  // full colour.
  if (FAntiAlias)
    agg::render_scanlines_aa_solid(FRasterizer, FScanline, *FRendererBase, ToAgg(Color));
  else
    agg::render_scanlines_bin_solid(FRasterizer, FScanline, *FRendererBase, ToAgg(Color));
}

void TVectorBaseRenderer::BlendCoverRows(int64_t X, int64_t Y, int64_t Len, int64_t Rows, const TColorRGBA8& Color,
                                         const uint8_t* Covers, size_t Stride) {
  if (!CanDraw()) return;
  // The clip box is the whole attached area.
  const int64_t first = std::max<int64_t>(0, -X), last = std::min<int64_t>(Len, int64_t(Width()) - X);
  const int64_t rowFirst = std::max<int64_t>(0, -Y), rowLast = std::min<int64_t>(Rows, int64_t(Height()) - Y);
  if (first >= last || rowFirst >= rowLast) return;
  PixelFormat()->blend_solid_rows(int(X + first), int(Y + rowFirst), unsigned(last - first),
                                  unsigned(rowLast - rowFirst), ToAgg(Color),
                                  Covers + size_t(rowFirst) * Stride + size_t(first), Stride);
}

void TVectorBaseRenderer::FillContours(const std::vector<std::vector<TPointD>>& Contours, double DX, double DY) {
  if (!PixelFormat() || !FRendererBase || FFillColor.A == 0) return;
  FRasterizer.reset();
  for (const std::vector<TPointD>& contour : Contours) {
    for (size_t i = 0; i < contour.size(); ++i) {
      double x = contour[i].X + DX, y = contour[i].Y + DY;
      FTransform.transform(&x, &y);
      // The rasteriser works in 24.8 fixed point: points beyond its range (a hostile
      // outline at a huge size) are held inside it, far outside any buffer.
      x = std::clamp(x, -MaxRasterCoordinate, MaxRasterCoordinate);
      y = std::clamp(y, -MaxRasterCoordinate, MaxRasterCoordinate);
      // Each move starts a contour, and the rasteriser closes the previous one; all contours are
      // swept together, so holes and overlaps follow its fill rule.
      if (i == 0)
        FRasterizer.move_to_d(x, y);
      else
        FRasterizer.line_to_d(x, y);
    }
  }
  Sweep(FFillColor);
}

void TVectorBaseRenderer::Render(int Mode) {
  // A detached renderer (or one attached to nothing) draws nothing visible.
  if (!PixelFormat() || !FRendererBase) return;
  FRasterizer.reset();
  if ((Mode == 0 || Mode == 2) && FFillColor.A > 0) {
    FRasterizer.add_path(FPathTransform);
    Sweep(FFillColor);
  }
  if ((Mode == 1 || Mode == 2) && FLineColor.A > 0 && FLineWidth > 0) {
    // Cleared so the stroke is not swept together with the fill's cells.
    FRasterizer.reset();
    FRasterizer.add_path(FStrokeTransform);
    Sweep(FLineColor);
  }
  // This mode ignores the line width; other Mode values draw nothing.
  if (Mode == 3 && FLineColor.A > 0) {
    FRasterizer.add_path(FPathTransform);
    Sweep(FLineColor);
  }
}

}  // namespace velvorin
