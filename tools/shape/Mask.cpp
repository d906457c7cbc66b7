/*
 * Draws one shape-tool figure as a grey mask the size of a pixel layer and fills a colour through
 * it into that layer. CreateShapeMask sizes the mask to the layer's pixels, DrawShapeMask renders
 * the figure in white with the vector renderer inside ShapeMaskArea, and CutBySelection multiplies
 * that same area by the document's selection mask. TShapeToolIterator::Process then walks the mask
 * and the layer row by row over an area and passes each covered pixel to a combine function chosen
 * by the layer's depth and transparency lock. Mask values run 0..255 for Gray8 and 0..32768 for
 * Gray16.
 */
#include "tools/shape/Mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "document/fonts/VectorBuffer.h"
#include "document/fonts/VectorShapeRenderer.h"
#include "document/history/ItemHelper.h"
#include "paintcore/MergeKernels.h"
#include "platform/Format.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/Composite.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;
using S = TShapeToolShape;

// Swaps edges so that Left <= Right and Top <= Bottom, for a rectangle dragged in any direction.
TRect Normalized(const TRect& R) {
  return TRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
               std::max(R.Top, R.Bottom)};
}

// A filled figure gets a one-pixel stroke around its fill; a line draws its own width.
float StrokeWidthFor(const TShapeFigure& Figure) {
  // A Line returns 1 here, but Line is given its own width through the Line call in DrawShapeMask.
  return Figure.Shape == S::Line || Figure.Fill ? 1.0f : float(Figure.LineWidth);
}

// One mask value at (X, Y) of a Gray8 or Gray16 row read as bytes, on the scale Full.
uint32_t GrayAt(const std::vector<uint8_t>& Row, int32_t X, bool Wide) {
  // Gray16 rows hold two bytes per pixel; memcpy reads them without assuming the byte vector is
  // aligned for uint16_t.
  if (!Wide) return Row[size_t(X)];
  uint16_t v;
  std::memcpy(&v, &Row[size_t(X) * 2], 2);
  return v;
}

void SetGray(std::vector<uint8_t>& Row, int32_t X, bool Wide, uint32_t Value) {
  if (!Wide) {
    Row[size_t(X)] = uint8_t(Value);
    return;
  }
  const uint16_t v = uint16_t(Value);
  std::memcpy(&Row[size_t(X) * 2], &v, 2);
}

// Only what lies in both the figure and the selection stays, soft edges multiplied.
void CutBySelection(TDocumentData& Data, const TPixelLayer& Layer, TTesselBitmap& Mask, const TRect& Area) {
  TSelectionAccess& selection = *Data.Selection();
  // Without a selection the mask is left unchanged, so the whole figure is drawn.
  if (!selection.IsPresent() || Area.IsEmpty()) return;
  TTesselBitmap& sel = *selection.Mask();
  const bool maskWide = Mask.ColorFormat() == F::Gray16, selWide = sel.ColorFormat() == F::Gray16;
  // Selection values are clamped to this full value, 32768 for Gray16 and 255 for Gray8, before
  // they are multiplied in.
  const uint32_t selFull = selWide ? 32768 : 255;
  const TRect at = RoundRect(selection.Location());
  const TRect layer = Layer.Bounds();
  std::vector<uint8_t> row(size_t(Area.Width()) * Mask.Bpp()), selRow(size_t(sel.Width()) * sel.Bpp());
  for (int32_t y = Area.Top; y < Area.Bottom; ++y) {
    TTesselBitmapHelper::ReadRect(Mask, Area.Left, y, Area.Right, y + 1, row.data());
    // Mask rows are in layer pixels; adding the layer's top gives document rows, and subtracting
    // the selection's top gives selection rows. With layer top 10, y 5 and selection top 12, this
    // reads selection row 3.
    const int32_t sy = layer.Top + y - at.Top;
    const bool selRowInside = sy >= 0 && sy < sel.Height();
    if (selRowInside) TTesselBitmapHelper::ReadRect(sel, 0, sy, sel.Width(), sy + 1, selRow.data());
    for (int32_t x = 0; x < Area.Width(); ++x) {
      const uint32_t m = GrayAt(row, x, maskWide);
      // Zero mask values stay zero whatever the selection holds, so they are skipped.
      if (m == 0) continue;
      const int32_t sx = layer.Left + Area.Left + x - at.Left;
      // Pixels outside the selection bitmap count as unselected and clear the mask.
      const uint32_t s = selRowInside && sx >= 0 && sx < sel.Width() ? GrayAt(selRow, sx, selWide) : 0;
      // Rounded product on the mask's own scale: for Gray8, m 255 and s 128 give (255*128+127)/255
      // = 128.
      SetGray(row, x, maskWide, uint32_t((uint64_t(m) * std::min(s, selFull) + selFull / 2) / selFull));
    }
    // The row is written back even when no value changed.
    TTesselBitmapHelper::WriteRect(Mask, Area.Left, y, Area.Right, y + 1, row.data());
  }
}

// The combine function for the layer's pixels, or null when nothing can be drawn.
TPixelCombineEvent SelectBlendFunction(const TPixelLayer& Layer, bool& Wide) {
  const F format = Layer.Pixel()->ColorFormat();
  const bool locked = Layer.IsTransparencyLocked();
  // Wide is set before any return, so the caller sees the layer's depth even when null comes back.
  Wide = format == F::RGB16 || format == F::RGBA16;
  if (format == F::RGB8 || format == F::RGBA8) {
    // Transparency-locked layers use the merge kernel, not the Blend composite.
    if (locked) return SelectMergeKernels(true, TPaintCoreStrokeAttribute::None).MergeRGBA8ToRGBA8;
    return CompositePixelProcs(F::RGBA8, format, TTesselBlendMode::Blend);
  }
  if (Wide) {
    if (locked) return SelectMergeKernels(true, TPaintCoreStrokeAttribute::None).MergeRGBA16ToRGBA16;
    return CompositePixelProcs(F::RGBA16, format, TTesselBlendMode::Blend);
  }
  // Other formats get no combine function, and Process then returns true without drawing.
  return nullptr;
}

}  // namespace

std::vector<TFloatPoint> CreatePolygonPoints(int32_t Count) {
  std::vector<TFloatPoint> points;
  if (Count <= 0) return points;
  // Integer step: 5 gives 72 degrees, while 7 gives 51, so the last side spans 360-6*51 = 54
  // degrees.
  const int32_t step = 360 / Count;
  // Starting at -90 degrees puts the first vertex at (0,-1), the top of the unit circle.
  int32_t angle = -90;
  for (int32_t i = 0; i < Count; ++i) {
    const double a = angle * std::numbers::pi / 180.0;
    points.push_back(TFloatPoint{float(std::cos(a)), float(std::sin(a))});
    angle += step;
    if (angle > 360) angle -= 360;
  }
  return points;
}

std::vector<TPoint> PolygonPointsInRect(const std::vector<TFloatPoint>& Points, const TRect& R) {
  // Half extents are truncated and keep their sign, so a rectangle dragged leftward or upward
  // gives negative halves and mirrors the vertices.
  const int32_t hw = (R.Right - R.Left) / 2, hh = (R.Bottom - R.Top) / 2;
  std::vector<TPoint> result;
  result.reserve(Points.size());
  for (const TFloatPoint& p : Points)
    result.push_back(TPoint{R.Left + hw + int32_t(std::nearbyint(p.X * hw)), R.Top + hh + int32_t(std::nearbyint(p.Y * hh))});
  return result;
}

TRect ShapeMaskArea(const TRect& R, uint8_t LineWidth, const TSize& Size) {
  const TRect n = Normalized(R);
  // Grown by the line width so strokes centred on the edges fit. R (10,10,50,40) with width 3
  // gives (7,7,53,43), clamped to 0 and to Size.
  return TRect{std::max(n.Left - LineWidth, 0), std::max(n.Top - LineWidth, 0),
               std::min(n.Right + LineWidth, Size.Width), std::min(n.Bottom + LineWidth, Size.Height)};
}

void DrawShapeMask(TTesselBitmap& Bitmap, const TRect& R, const TShapeFigure& Figure) {
  const TRect area = ShapeMaskArea(R, Figure.LineWidth, TSize{Bitmap.Width(), Bitmap.Height()});
  if (area.IsEmpty()) return;
  TVectorFigureRenderer renderer(Figure.Fill ? TVectorShapeRendererMode::FillAndStroke
                                             : TVectorShapeRendererMode::StrokeOnly);
  renderer.SetLineColor(TColorRGBA8{255, 255, 255, 255});
  renderer.SetFillColor(TColorRGBA8{255, 255, 255, 255});
  renderer.SetAntiAlias(Figure.AntiAlias);
  renderer.SetLineWidth(StrokeWidthFor(Figure));
  // The renderer is attached to the area alone, so every coordinate below is shifted by the area's
  // top-left corner.
  renderer.Attach(&Bitmap, area, true);
  // Detached (written back) on every way out.
  struct TDetach {
    // The guard runs Detach when the function leaves, whichever branch it leaves by.
    TVectorFigureRenderer& Renderer;
    ~TDetach() { Renderer.Detach(); }
  } detach{renderer};
  const float ox = float(area.Left), oy = float(area.Top);
  const TRect n = Normalized(R);
  const float l = float(n.Left) - ox, t = float(n.Top) - oy, r = float(n.Right) - ox, b = float(n.Bottom) - oy;
  switch (Figure.Shape) {
    case S::Line:
      // A Line is always drawn stroke-only, even when Fill set the FillAndStroke mode above.
      renderer.SetMode(TVectorShapeRendererMode::StrokeOnly);
      // Uses R as dragged rather than normalised, so the line runs from start point to end point.
      renderer.Line(float(R.Left) - ox, float(R.Top) - oy, float(R.Right) - ox, float(R.Bottom) - oy,
                    float(Figure.LineWidth));
      break;
    case S::Rect: renderer.Rectangle(l, t, r, b); break;
    case S::RoundRect: renderer.RoundRect(l, t, r, b, float(Figure.CornerRadius)); break;
    case S::Ellipse: {
      const int32_t w = n.Width(), h = n.Height();
      // Centre and radii use integer halves: a width of 7 gives radius 3, centred at n.Left + 3.
      renderer.Ellipse(float(n.Left + w / 2) - ox, float(n.Top + h / 2) - oy, float(w / 2), float(h / 2));
      break;
    }
    case S::Polygon: {
      // Takes R as dragged, so a drag to the upper left mirrors the polygon; a count of 0 gives no
      // points.
      std::vector<TPoint> points = PolygonPointsInRect(CreatePolygonPoints(Figure.PolygonPoints), R);
      if (points.empty()) break;
      for (TPoint& p : points) p = TPoint{p.X - area.Left, p.Y - area.Top};
      renderer.Polygon(points);
      break;
    }
    case S::Custom:
      // A null custom figure draws nothing, leaving the mask empty in the area.
      if (Figure.Figure)
        renderer.Figure(*Figure.Figure, float(R.Left) - ox, float(R.Top) - oy, float(R.Right) - ox,
                        float(R.Bottom) - oy, TColorRGBA8{255, 255, 255, 255}, TColorRGBA8{0, 0, 0, 255});
      break;
  }
}

std::unique_ptr<TTesselBitmap> CreateShapeMask(TDocumentData& Data, const TPixelLayer& Layer, const TRect& R,
                                               const TShapeFigure& Figure) {
  auto mask = std::make_unique<TTesselBitmap>();
  const TTesselBitmap& pixel = *Layer.Pixel();
  // The mask matches the layer's pixels, so R and the area are in layer coordinates.
  mask->SetSize(pixel.Width(), pixel.Height(), Data.ToColorFormat(F::Gray8));
  DrawShapeMask(*mask, R, Figure);
  // The cut uses the same area DrawShapeMask drew into, so every drawn pixel is multiplied by the
  // selection.
  CutBySelection(Data, Layer, *mask, ShapeMaskArea(R, Figure.LineWidth, TSize{pixel.Width(), pixel.Height()}));
  return mask;
}

bool TShapeToolIterator::Process(TDocumentData* Data, int32_t LayerIndex, TTesselBitmap* Mask, uint8_t Opacity,
                                 const TColorRGB8& Color, const TRect& Area) {
  // Only these inputs return false; every later early exit returns true.
  if (!Data || LayerIndex < 0 || !Mask || Mask->Empty()) return false;
  TPixelLayer* layer = Data->Layer()->GetLayer(LayerIndex);
  if (!layer) return false;
  bool wide = false;
  const TPixelCombineEvent combine = SelectBlendFunction(*layer, wide);
  // A null combine function means the layer's format is not drawable; the call still counts as
  // done.
  if (!combine) return true;
  TTesselBitmap& pixel = *layer->Pixel();
  const F format = pixel.ColorFormat();
  if (format != F::RGB8 && format != F::RGBA8 && format != F::RGB16 && format != F::RGBA16)
    throw ENotSupportedException(Format("Color fill format %s is not supported", ColorFormatName(format)));
  // Area is clamped to the pixel bitmap; Mask is read over this same rectangle and must be at
  // least as large.
  const TRect area{std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, pixel.Width()),
                   std::min(Area.Bottom, pixel.Height())};
  if (area.IsEmpty()) return true;
  const bool maskWide = Mask->ColorFormat() == F::Gray16;
  // The colour is passed with its channels in B, G, R order and full alpha.
  const TColorRGBA8 source8{Color.B, Color.G, Color.R, 255};
  const TColorRGBA16 source16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R],
                              32768};
  const uint32_t opacity16 = Channel8To16Table[Opacity];
  std::vector<uint8_t> maskRow(size_t(area.Width()) * Mask->Bpp()), pixelRow(size_t(area.Width()) * pixel.Bpp());
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    TTesselBitmapHelper::ReadRect(*Mask, area.Left, y, area.Right, y + 1, maskRow.data());
    TTesselBitmapHelper::ReadRect(pixel, area.Left, y, area.Right, y + 1, pixelRow.data());
    bool changed = false;
    for (int32_t x = 0; x < area.Width(); ++x) {
      const uint32_t m = GrayAt(maskRow, x, maskWide);
      if (m == 0) continue;
      uint8_t* target = &pixelRow[size_t(x) * pixel.Bpp()];
      if (wide) {
        // Gray8 mask values go through the 8-to-16 table, so both factors share the 16-bit scale;
        // both at 32768 give 32768*32768>>15 = 32768.
        const uint32_t m16 = maskWide ? m : Channel8To16Table[m];
        combine(&source16, target, uint16_t((opacity16 * m16) >> 15), nullptr);
      } else {
        // Gray16 values are clamped to 32768 before the 16-to-8 table lookup.
        const uint32_t m8 = maskWide ? Channel16To8Table[std::min<uint32_t>(m, 32768)] : m;
        // The table is indexed by the product of opacity and mask, at most 255*255 = 65025.
        combine(&source8, target, MulDiv255Table[Opacity * m8], nullptr);
      }
      changed = true;
    }
    // Rows with no covered pixel are not written back.
    if (changed) TTesselBitmapHelper::WriteRect(pixel, area.Left, y, area.Right, y + 1, pixelRow.data());
  }
  return true;
}

}  // namespace velvorin
