/*
 * Renders shapes and custom-shape figures through AGG paths. TVectorShapeRendererPath collects
 * pieces into its own path. Each TVectorShapeRenderer method clears the renderer's shared Path(),
 * refills it and draws it once through RenderShape in the current mode. TVectorFigureRenderer maps
 * each figure's unit-square items into a box, builds one piece path per figure, sets fill and line
 * to that figure's colour, and draws it with Paths, restoring both colours afterwards.
 */
#include "document/fonts/VectorShapeRenderer.h"

#include <agg_arc.h>
#include <agg_bezier_arc.h>
#include <agg_rounded_rect.h>

#include <cmath>

namespace velvorin {

namespace {

// Two pi radians: the sweep that makes bezier_arc a whole ellipse.
constexpr double FullTurn = 6.283185307179586;

// The integer passed to Render: 0 for FillOnly, 1 for StrokeOnly, and 2 for FillAndStroke or any
// other value.
int RenderModeOf(TVectorShapeRendererMode Mode) {
  switch (Mode) {
    case TVectorShapeRendererMode::FillOnly: return 0;
    case TVectorShapeRendererMode::StrokeOnly: return 1;
    default: return 2;
  }
}

// Nearest integer, halves to even (the current rounding mode).
float RoundEven(float Value) { return std::nearbyint(Value); }

}  // namespace

// ---- TVectorShapeRendererPath -----------------------------------------------------

void TVectorShapeRendererPath::Line(float X1, float Y1, float X2, float Y2) {
  FPath.move_to(X1, Y1);
  FPath.line_to(X2, Y2);
}

void TVectorShapeRendererPath::Bezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4) {
  FPath.move_to(X1, Y1);
  FPath.curve4(X2, Y2, X3, Y3, X4, Y4);
}

void TVectorShapeRendererPath::Arc(float CX, float CY, float RX, float RY, float Start, float Sweep) {
  agg::arc arc(CX, CY, RX, RY, Sweep, Start, false);
  FPath.concat_path(arc);
}

void TVectorShapeRendererPath::Rectangle(float X1, float Y1, float X2, float Y2) { AddRectangle(FPath, X1, Y1, X2, Y2); }

void TVectorShapeRendererPath::Ellipse(float CX, float CY, float RX, float RY) {
  // Starting at angle 0 and sweeping a full turn gives a whole ellipse; close_polygon ends it as
  // its own closed sub-path.
  agg::bezier_arc arc(CX, CY, RX, RY, 0.0, FullTurn);
  FPath.concat_path(arc);
  FPath.close_polygon();
}

// ---- TVectorShapeRenderer ---------------------------------------------------------

void TVectorShapeRenderer::RenderShape() { Render(RenderModeOf(FMode)); }

// W only applies to this segment: the stroke width goes back to LineWidth() on both the normal and
// the exception path, so later shapes keep the configured width.
void TVectorShapeRenderer::Line(float X1, float Y1, float X2, float Y2, float W) {
  agg::path_storage& path = Path();
  path.remove_all();
  path.move_to(X1, Y1);
  path.line_to(X2, Y2);
  SetStrokeWidth(W);
  try {
    RenderShape();
  } catch (...) {
    SetStrokeWidth(LineWidth());
    throw;
  }
  SetStrokeWidth(LineWidth());
}

void TVectorShapeRenderer::Rectangle(float X1, float Y1, float X2, float Y2) {
  Path().remove_all();
  AddRectangle(Path(), X1, Y1, X2, Y2);
  RenderShape();
}

void TVectorShapeRenderer::Triangle(float X1, float Y1, float X2, float Y2, float X3, float Y3) {
  agg::path_storage& path = Path();
  path.remove_all();
  path.move_to(X1, Y1);
  path.line_to(X2, Y2);
  path.line_to(X3, Y3);
  path.close_polygon();
  RenderShape();
}

void TVectorShapeRenderer::RoundRect(float X1, float Y1, float X2, float Y2, float R) {
  agg::rounded_rect shape(X1, Y1, X2, Y2, R);
  // normalize_radius shrinks the radius until the corners fit the rectangle's sides.
  shape.normalize_radius();
  shape.approximation_scale(2 * TransformWidth(1));
  Path().remove_all();
  Path().concat_path(shape);
  RenderShape();
}

// Unlike the single-radius overload, this one leaves AGG's default approximation scale.
void TVectorShapeRenderer::RoundRect(float X1, float Y1, float X2, float Y2, float RX, float RY) {
  agg::rounded_rect shape(X1, Y1, X2, Y2, 0);
  shape.radius(RX, RY);
  shape.normalize_radius();
  Path().remove_all();
  Path().concat_path(shape);
  RenderShape();
}

void TVectorShapeRenderer::Ellipse(float CX, float CY, float RX, float RY) {
  agg::bezier_arc arc(CX, CY, RX, RY, 0.0, FullTurn);
  Path().remove_all();
  Path().concat_path(arc);
  Path().close_polygon();
  RenderShape();
}

void TVectorShapeRenderer::Arc(float CX, float CY, float RX, float RY, float Start, float Sweep) {
  agg::arc arc(CX, CY, RX, RY, Sweep, Start, false);
  Path().remove_all();
  Path().concat_path(arc);
  RenderShape();
}

void TVectorShapeRenderer::Polygon(const std::vector<TPoint>& P) {
  agg::path_storage& path = Path();
  path.remove_all();
  // An empty point list leaves the path cleared and draws nothing.
  if (P.empty()) return;
  path.move_to(P[0].X, P[0].Y);
  for (size_t i = 1; i < P.size(); ++i) path.line_to(P[i].X, P[i].Y);
  path.close_polygon();
  RenderShape();
}

void TVectorShapeRenderer::Paths(TVectorShapeRendererPath& P) {
  agg::path_storage& path = Path();
  path.remove_all();
  // Rewinding reads P from its first vertex. join_path turns each piece's move_to into a line_to,
  // so the pieces link end to start into one outline.
  P.Path().rewind(0);
  path.join_path(P.Path());
  path.close_polygon();
  RenderShape();
}

// ---- TVectorFigureRenderer --------------------------------------------------------

TColorRGBA8 TVectorFigureRenderer::FigureColor(uint8_t C, const TColorRGBA8& Foreground,
                                               const TColorRGBA8& Background) const {
  // In StrokeOnly mode, levels 128 to 255 are drawn in the foreground colour. The mix works per
  // channel with alpha fixed at 255. For example, C=128, F=0, B=255 gives (65280 - 32385) >> 8 =
  // 128.
  if (Mode() == TVectorShapeRendererMode::StrokeOnly && C >= 128) C = 0;
  auto mix = [C](int F, int B) -> uint8_t {
    if (C == 0) return uint8_t(F);
    if (C == 255) return uint8_t(B);
    return uint8_t((B * 256 + (F - B) * (255 - C)) >> 8);
  };
  return TColorRGBA8{mix(Foreground.B, Background.B), mix(Foreground.G, Background.G), mix(Foreground.R, Background.R),
                     255};
}

void TVectorFigureRenderer::BuildFigurePath(const TVectorFigure& Figure, float X1, float Y1, float X2, float Y2,
                                            TVectorShapeRendererPath& Path) const {
  // map takes -1..1 onto X1..X2 and Y1..Y2, rounds to whole pixels, then subtracts Offset(). For
  // example, X1=10, X2=30, P.X=0.5 gives 10+10+5 = 25. A mapped 24.5 rounds to 24, half to even.
  const float hw = (X2 - X1) / 2, hh = (Y2 - Y1) / 2;
  const TPoint offset = Offset();
  auto map = [&](const TFloatPoint& P) {
    return TFloatPoint{RoundEven(X1 + hw + P.X * hw) - float(offset.X), RoundEven(Y1 + hh + P.Y * hh) - float(offset.Y)};
  };
  for (const TVectorFigurePath& item : Figure.Path) {
    const TFloatPoint p1 = map(item.P1), p2 = map(item.P2), p3 = map(item.P3), p4 = map(item.P4);
    switch (item.Kind) {
      case TVectorFigurePathKind::Line: Path.Line(p1.X, p1.Y, p2.X, p2.Y); break;
      case TVectorFigurePathKind::Bezier: Path.Bezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y); break;
      // Arc items carry their radii and angles as mapped points.
      case TVectorFigurePathKind::Arc: Path.Arc(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y); break;
      case TVectorFigurePathKind::Rect: Path.Rectangle(p1.X, p1.Y, p2.X, p2.Y); break;
      // An ellipse fills the box of its two corners, as a rectangle does and as the
      // shape tool outlines it while it is dragged (centre and radii taken as mapped
      // points would put a circle's centre at the box's corner and double its size).
      case TVectorFigurePathKind::Ellipse:
        Path.Ellipse((p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2, std::abs(p2.X - p1.X) / 2, std::abs(p2.Y - p1.Y) / 2);
        break;
      // Unknown, Start and Stop items add nothing to the path.
      default: break;
    }
  }
}

void TVectorFigureRenderer::Figure(const TVectorFigureGroup& F, float X1, float Y1, float X2, float Y2,
                                   const TColorRGBA8& Foreground, const TColorRGBA8& Background) {
  // The caller's colours are saved here so they can be restored, even if a figure throws.
  const TColorRGBA8 fill = FillColor(), line = LineColor();
  try {
    for (const TVectorFigure& figure : F.Figures()) {
      const TColorRGBA8 colour = FigureColor(figure.Color, Foreground, Background);
      SetFillColor(colour);
      SetLineColor(colour);
      // Each figure gets a fresh path, so each one is drawn separately in its own colour.
      TVectorShapeRendererPath path;
      BuildFigurePath(figure, X1, Y1, X2, Y2, path);
      Paths(path);
    }
  } catch (...) {
    SetFillColor(fill);
    SetLineColor(line);
    throw;
  }
  SetFillColor(fill);
  SetLineColor(line);
}

}  // namespace velvorin
