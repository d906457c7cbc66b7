#pragma once
// Geometric shapes (line, rectangle, rounded rectangle, ellipse, arc, polygon) and
// custom-shape figures, one AGG path per call, filled, stroked or both.
#include <agg_path_storage.h>

#include <vector>

#include "document/fonts/VectorBaseRenderer.h"
#include "document/fonts/VectorFigure.h"

namespace velvorin {

enum class TVectorShapeRendererMode : uint8_t { FillOnly, StrokeOnly, FillAndStroke };

// A path built piece by piece for TVectorShapeRenderer::Paths.
class TVectorShapeRendererPath {
 public:
  void Line(float X1, float Y1, float X2, float Y2);
  void Bezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);
  // Clockwise arc of centre (CX, CY) and radii RX, RY from angle Sweep to angle Start
  // (radians), as a separate sub-path.
  void Arc(float CX, float CY, float RX, float RY, float Start, float Sweep);
  void Rectangle(float X1, float Y1, float X2, float Y2);
  void Ellipse(float CX, float CY, float RX, float RY);
  agg::path_storage& Path() { return FPath; }

 private:
  agg::path_storage FPath;
};

class TVectorShapeRenderer : public TVectorBaseRenderer {
 public:
  explicit TVectorShapeRenderer(TVectorShapeRendererMode AMode = TVectorShapeRendererMode::FillAndStroke)
      : FMode(AMode) {}

  TVectorShapeRendererMode Mode() const { return FMode; }
  void SetMode(TVectorShapeRendererMode Value) { FMode = Value; }

  // The open segment stroked W wide (LineWidth must be positive for any stroke).
  void Line(float X1, float Y1, float X2, float Y2, float W);
  void Rectangle(float X1, float Y1, float X2, float Y2);
  void Triangle(float X1, float Y1, float X2, float Y2, float X3, float Y3);
  void RoundRect(float X1, float Y1, float X2, float Y2, float R);
  void RoundRect(float X1, float Y1, float X2, float Y2, float RX, float RY);
  void Ellipse(float CX, float CY, float RX, float RY);
  void Arc(float CX, float CY, float RX, float RY, float Start, float Sweep);
  void Polygon(const std::vector<TPoint>& P);
  // All pieces of P as one outline, closed.
  void Paths(TVectorShapeRendererPath& P);

 protected:
  void RenderShape();

 private:
  TVectorShapeRendererMode FMode;
};

class TVectorFigureRenderer : public TVectorShapeRenderer {
 public:
  using TVectorShapeRenderer::TVectorShapeRenderer;

  // Every figure of F mapped into (X1, Y1)-(X2, Y2) of the bitmap; colours restored after.
  void Figure(const TVectorFigureGroup& F, float X1, float Y1, float X2, float Y2, const TColorRGBA8& Foreground,
              const TColorRGBA8& Background);
  TColorRGBA8 FigureColor(uint8_t C, const TColorRGBA8& Foreground, const TColorRGBA8& Background) const;
  void BuildFigurePath(const TVectorFigure& Figure, float X1, float Y1, float X2, float Y2,
                       TVectorShapeRendererPath& Path) const;
};

}  // namespace velvorin
