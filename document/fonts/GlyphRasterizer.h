#pragma once
// Coverage of glyph outlines on a raster of their own size, by signed-area
// accumulation: each edge adds to the pixels of every row it crosses the share of the
// row's winding it leaves left of each pixel's right side, and a running sum along the
// row gives each pixel's covered area. No cells to sort and no scanlines to sweep, so a
// glyph costs its edges plus one pass over its raster.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velvorin {

class TGlyphRasterizer {
 public:
  // An empty raster of Width x Height pixels; every edge added must lie inside it
  // (0 <= x <= Width, 0 <= y <= Height).
  void Reset(int32_t Width, int32_t Height);
  // One edge of a closed outline, in raster pixels; parts outside the raster are held
  // at its sides, edges with coordinates that are not finite are left out.
  void AddEdge(double X0, double Y0, double X1, double Y1);
  // The same for an edge known to lie inside the raster with finite coordinates (a
  // glyph's edges on a raster made for its bounds): no checks.
  void AddEdgeInside(float X0, float Y0, float X1, float Y1);
  // Each pixel's coverage by the non-zero winding rule, 0 .. 255, row by row into
  // Covers (Width x Height); Hard gives 255 to every pixel any coverage reaches.
  void Resolve(uint8_t* Covers, bool Hard) const;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

 private:
  float* Row(int32_t Y) { return FCells.data() + size_t(Y) * size_t(FStride); }

  int32_t FWidth = 0, FHeight = 0, FStride = 0;
  std::vector<float> FCells;  // FStride per row: the pixels and room for the last edge's spill
};

}  // namespace velvorin
