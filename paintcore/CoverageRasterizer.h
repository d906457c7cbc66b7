#pragma once
// Anti-aliased coverage of a closed polygon, pixel row by pixel row.
//
// The outline is walked into cells of one pixel, each holding the integer sums of the
// edges' cover (signed height crossed, in 1/256 pixel) and area (twice the signed
// area left of them) exactly as a scanline cell rasteriser with 24.8 fixed-point
// coordinates computes them. A pixel's coverage depends only on these sums and on the
// running cover of the cells to its left, so they are summed into a dense grid
// instead of a cell list that would then have to be sorted: the result is the same
// whatever order the edges come in, also where the outline crosses itself.
//
// The grid covers the clip rectangle a band of rows at a time, so its memory stays
// small for large polygons, and it is reused from one polygon to the next. A bit per
// cell marks the cells an edge reached: the sweep visits those alone, fills the runs
// between them (inside or outside the polygon) at once and clears what it visited.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/Types.h"

namespace velvorin {

enum class TCoverageFillRule { NonZero, EvenOdd };

// The coverage of one pixel row: 0..255 for the columns [First, Last) at
// Coverage[x - First]; the row has none elsewhere, and columns First and Last - 1 have
// some.
struct TCoverageRow {
  int32_t Y = 0;
  int32_t First = 0, Last = 0;
  const uint8_t* Coverage = nullptr;
};

class TCoverageRasterizer {
 public:
  // Starts the closed outline through Points (1/256 pixel; the last point joins the
  // first) filled by Rule, seen through Clip (whole pixels). Points must stay until the
  // last row is taken. Returns false when no pixel of Clip can be covered.
  bool Begin(const TPoint* Points, size_t Count, TCoverageFillRule Rule, const TRect& Clip);
  // The next row of Clip with some coverage, top to bottom; false after the last.
  // Row.Coverage stays valid until the next call.
  bool NextRow(TCoverageRow& Row);

  // The sums of one pixel's edges.
  struct TCell {
    int32_t Cover = 0;
    int32_t Area = 0;
  };

 private:
  void StartBand(int32_t Top);
  void ClearUnsweptRows();
  void AddCell(int32_t X, int32_t Y, int32_t Cover, int32_t Area);
  void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void HorizontalLine(int32_t Y, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // Sweeps row Y of the band into FCoverage and clears its cells; the columns with
  // coverage in Row.
  bool SweepRow(int32_t Y, TCoverageRow& Row);
  template <TCoverageFillRule Rule>
  bool SweepRowBy(int32_t Y, TCoverageRow& Row);

  const TPoint* FPoints = nullptr;
  size_t FCount = 0;
  // The pixel rows [Top, Bottom] the edges of each run of ChunkEdges reach, so a band
  // passes over the runs that miss it.
  struct TChunk {
    int32_t Top, Bottom;
  };
  std::vector<TChunk> FChunks;
  TCoverageFillRule FRule = TCoverageFillRule::NonZero;
  // Grid column 0 is pixel FGridLeft; it also sums every cell left of it, whose only
  // effect on the clip is their cover. Cells at or right of FGridRight are dropped.
  int32_t FGridLeft = 0, FGridRight = 0, FWidth = 0;
  // 64-bit words of reached-cell bits per grid row.
  int32_t FWords = 0;
  // The first pixel column reported, and the rows [FY, FBottom) still to come.
  int32_t FLeft = 0, FY = 0, FBottom = 0;
  // The rows [FBandTop, FBandBottom) summed in the grid now.
  int32_t FBandTop = 0, FBandBottom = 0;
  std::vector<TCell> FCells;
  std::vector<uint64_t> FReached;
  std::vector<uint8_t> FCoverage;
};

}  // namespace velvorin
