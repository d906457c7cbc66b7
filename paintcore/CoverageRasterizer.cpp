#include "paintcore/CoverageRasterizer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace velvorin {

namespace {

// Coordinates are 24.8 fixed point: a pixel is Scale subpixels.
constexpr int32_t Shift = 8;
constexpr int32_t Scale = 1 << Shift;
constexpr int32_t Mask = Scale - 1;
// Lines at least this wide are cut in two, so the products below stay in range.
constexpr int64_t DxLimit = int64_t(16384) << Shift;
// Cells summed at once; a wider or taller clip is swept in bands of rows.
constexpr int32_t CellBudget = 1 << 16;
// Edges per run whose rows are noted, so a band of rows skips most of an outline.
constexpr size_t ChunkEdges = 16;

// P / D rounded down, and the remainder that leaves (0 <= remainder < D).
struct TFloorDivision {
  int32_t Quotient, Remainder;
};

TFloorDivision FloorDivide(int64_t P, int64_t D) {
  // A 32-bit division is much cheaper and, where the operands fit, the same.
  const bool narrow = P >= INT32_MIN && P <= INT32_MAX && D <= INT32_MAX;
  TFloorDivision result = narrow ? TFloorDivision{int32_t(P) / int32_t(D), int32_t(P) % int32_t(D)}
                                 : TFloorDivision{int32_t(P / D), int32_t(P % D)};
  if (result.Remainder < 0) {
    --result.Quotient;
    result.Remainder = int32_t(result.Remainder + D);
  }
  return result;
}

// The whole-subpixel shares of Step / D that an edge walk gives one cell or row after
// another, the remainder carried from share to share (starting from Mod) so the
// shares add up exactly.
class TEdgeSteps {
 public:
  TEdgeSteps(int64_t Step, int64_t D, int32_t Mod) : FStep(FloorDivide(Step, D)), FMod(int32_t(Mod - D)), FD(D) {}
  int32_t Next() {
    int32_t delta = FStep.Quotient;
    FMod += FStep.Remainder;
    if (FMod >= 0) {
      FMod = int32_t(FMod - FD);
      ++delta;
    }
    return delta;
  }

 private:
  TFloorDivision FStep;
  int32_t FMod;
  int64_t FD;
};

}  // namespace

bool TCoverageRasterizer::Begin(const TPoint* Points, size_t Count, TCoverageFillRule Rule, const TRect& Clip) {
  ClearUnsweptRows();
  FPoints = Points;
  FCount = Count;
  FRule = Rule;
  FY = FBottom = FBandTop = FBandBottom = 0;
  if (Count == 0 || Clip.IsEmpty()) return false;
  TPoint min = Points[0], max = Points[0];
  FChunks.clear();
  for (size_t first = 0; first < Count; first += ChunkEdges) {
    // A run's edges end at the next run's first point (the last joins the first).
    const size_t end = std::min(first + ChunkEdges, Count);
    int32_t top = Points[end < Count ? end : 0].Y, bottom = top;
    for (size_t i = first; i < end; ++i) {
      min = TPoint{std::min(min.X, Points[i].X), std::min(min.Y, Points[i].Y)};
      max = TPoint{std::max(max.X, Points[i].X), std::max(max.Y, Points[i].Y)};
      top = std::min(top, Points[i].Y);
      bottom = std::max(bottom, Points[i].Y);
    }
    FChunks.push_back(TChunk{top >> Shift, bottom >> Shift});
  }
  // Every cell lies in the cell box of the vertices.
  const int32_t top = std::max(Clip.Top, min.Y >> Shift), bottom = std::min(Clip.Bottom, (max.Y >> Shift) + 1);
  FLeft = Clip.Left;
  FGridLeft = std::max(Clip.Left - 1, min.X >> Shift);
  FGridRight = std::min(Clip.Right, (max.X >> Shift) + 1);
  if (top >= bottom || FGridRight <= std::max(FLeft, FGridLeft)) return false;
  FWidth = FGridRight - FGridLeft;
  FWords = (FWidth + 63) / 64;
  // Room for a run's last eight-byte store past the row's end.
  if (FCoverage.size() < size_t(FWidth) + 8) FCoverage.resize(size_t(FWidth) + 8);
  FY = FBandTop = FBandBottom = top;
  FBottom = bottom;
  return true;
}

bool TCoverageRasterizer::NextRow(TCoverageRow& Row) {
  while (FY < FBottom) {
    if (FY >= FBandBottom) StartBand(FY);
    if (SweepRow(FY++, Row)) return true;
  }
  return false;
}

void TCoverageRasterizer::StartBand(int32_t Top) {
  const int32_t rows = std::max(1, CellBudget / FWidth);
  FBandTop = Top;
  FBandBottom = std::min(FBottom, Top + rows);
  const size_t rowCount = size_t(FBandBottom - FBandTop);
  // Grown cells and bits are zero like the rest, which every sweep leaves clear.
  if (FCells.size() < rowCount * size_t(FWidth)) FCells.resize(rowCount * size_t(FWidth));
  if (FReached.size() < rowCount * size_t(FWords)) FReached.resize(rowCount * size_t(FWords));
  // An edge's cells lie in the rows between its ends: most edges of a tall outline
  // miss the band and are passed over here.
  for (size_t k = 0; k < FChunks.size(); ++k) {
    if (FChunks[k].Bottom < FBandTop || FChunks[k].Top >= FBandBottom) continue;
    const size_t first = k * ChunkEdges, end = std::min(first + ChunkEdges, FCount);
    int32_t fromRow = FPoints[first].Y >> Shift;
    for (size_t i = first; i < end; ++i) {
      const TPoint& p = FPoints[i];
      const TPoint& q = FPoints[i + 1 < FCount ? i + 1 : 0];
      const int32_t toRow = q.Y >> Shift;
      if (std::max(fromRow, toRow) >= FBandTop && std::min(fromRow, toRow) < FBandBottom) Line(p.X, p.Y, q.X, q.Y);
      fromRow = toRow;
    }
  }
}

// Rows of the band an earlier outline left unswept still hold cells.
void TCoverageRasterizer::ClearUnsweptRows() {
  for (int32_t y = FY; y < FBandBottom; ++y) {
    TCell* cells = FCells.data() + size_t(y - FBandTop) * size_t(FWidth);
    uint64_t* reached = FReached.data() + size_t(y - FBandTop) * size_t(FWords);
    for (int32_t w = 0; w < FWords; ++w) {
      for (uint64_t bits = reached[w]; bits != 0; bits &= bits - 1) cells[w * 64 + __builtin_ctzll(bits)] = TCell{};
      reached[w] = 0;
    }
  }
  FY = FBandBottom;
}

void TCoverageRasterizer::AddCell(int32_t X, int32_t Y, int32_t Cover, int32_t Area) {
  if (Y < FBandTop || Y >= FBandBottom || X >= FGridRight) return;
  const int32_t column = std::max(X - FGridLeft, 0);
  TCell& cell = FCells[size_t(Y - FBandTop) * size_t(FWidth) + size_t(column)];
  cell.Cover += Cover;
  cell.Area += Area;
  FReached[size_t(Y - FBandTop) * size_t(FWords) + size_t(column >> 6)] |= uint64_t(1) << (column & 63);
}

// The part of an edge inside pixel row Y, from (X1, Y1) to (X2, Y2) with Y1 and Y2 the
// heights within the row (0..Scale).
void TCoverageRasterizer::HorizontalLine(int32_t Y, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (Y < FBandTop || Y >= FBandBottom || Y1 == Y2) return;
  int32_t ex1 = X1 >> Shift;
  const int32_t ex2 = X2 >> Shift;
  const int32_t fx1 = X1 & Mask, fx2 = X2 & Mask;
  TCell* const cells = FCells.data() + size_t(Y - FBandTop) * size_t(FWidth);
  uint64_t* const reached = FReached.data() + size_t(Y - FBandTop) * size_t(FWords);
  const auto add = [&](int32_t X, int32_t Cover, int32_t Area) {
    if (X >= FGridRight) return;
    const int32_t column = std::max(X - FGridLeft, 0);
    cells[column].Cover += Cover;
    cells[column].Area += Area;
    reached[column >> 6] |= uint64_t(1) << (column & 63);
  };
  if (ex1 == ex2) {
    const int32_t delta = Y2 - Y1;
    add(ex1, delta, (fx1 + fx2) * delta);
    return;
  }
  // A run of cells: the cover each gets is the height crossed there, shared out with
  // an exact remainder so the run's parts add up to the whole.
  int32_t p = (Scale - fx1) * (Y2 - Y1);
  int32_t first = Scale, incr = 1;
  int64_t dx = int64_t(X2) - X1;
  if (dx < 0) {
    p = fx1 * (Y2 - Y1);
    first = 0;
    incr = -1;
    dx = -dx;
  }
  const TFloorDivision start = FloorDivide(p, dx);
  int32_t delta = start.Quotient;
  add(ex1, delta, (fx1 + first) * delta);
  ex1 += incr;
  Y1 += delta;
  if (ex1 != ex2) {
    TEdgeSteps steps(Scale * (Y2 - Y1 + delta), dx, start.Remainder);
    for (; ex1 != ex2; ex1 += incr) {
      delta = steps.Next();
      add(ex1, delta, Scale * delta);
      Y1 += delta;
    }
  }
  delta = Y2 - Y1;
  add(ex1, delta, (fx2 + Scale - first) * delta);
}

void TCoverageRasterizer::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  const int64_t dx = int64_t(X2) - X1;
  if (dx >= DxLimit || dx <= -DxLimit) {
    const auto cx = int32_t((int64_t(X1) + X2) >> 1), cy = int32_t((int64_t(Y1) + Y2) >> 1);
    Line(X1, Y1, cx, cy);
    Line(cx, cy, X2, Y2);
    return;
  }
  int64_t dy = int64_t(Y2) - Y1;
  int32_t ey1 = Y1 >> Shift;
  const int32_t ey2 = Y2 >> Shift;
  // Its cells lie in the rows and columns between its ends.
  if (std::max(ey1, ey2) < FBandTop || std::min(ey1, ey2) >= FBandBottom || (std::min(X1, X2) >> Shift) >= FGridRight)
    return;
  const int32_t fy1 = Y1 & Mask, fy2 = Y2 & Mask;
  if (ey1 == ey2) {
    HorizontalLine(ey1, X1, fy1, X2, fy2);
    return;
  }
  int32_t incr = 1;
  // Vertical: one column, the same cover and area in every row between the ends.
  if (dx == 0) {
    const int32_t ex = X1 >> Shift;
    const int32_t twoFx = (X1 - (ex << Shift)) << 1;
    int32_t first = Scale;
    if (dy < 0) {
      first = 0;
      incr = -1;
    }
    int32_t delta = first - fy1;
    AddCell(ex, ey1, delta, twoFx * delta);
    ey1 += incr;
    delta = first + first - Scale;
    const int32_t area = twoFx * delta;
    for (; ey1 != ey2; ey1 += incr) AddCell(ex, ey1, delta, area);
    delta = fy2 - Scale + first;
    AddCell(ex, ey1, delta, twoFx * delta);
    return;
  }
  // One horizontal run per row, the x where the edge leaves each row shared out with
  // an exact remainder.
  int64_t p = (Scale - fy1) * dx;
  int32_t first = Scale;
  if (dy < 0) {
    p = fy1 * dx;
    first = 0;
    incr = -1;
    dy = -dy;
  }
  const TFloorDivision start = FloorDivide(p, dy);
  int32_t xFrom = X1 + start.Quotient;
  HorizontalLine(ey1, X1, fy1, xFrom, first);
  ey1 += incr;
  if (ey1 != ey2) {
    TEdgeSteps steps(Scale * dx, dy, start.Remainder);
    for (; ey1 != ey2; ey1 += incr) {
      // Past the band nothing more lands in it.
      if (incr > 0 ? ey1 >= FBandBottom : ey1 < FBandTop) return;
      const int32_t xTo = xFrom + steps.Next();
      HorizontalLine(ey1, xFrom, Scale - first, xTo, first);
      xFrom = xTo;
    }
  }
  HorizontalLine(ey1, xFrom, Scale - first, X2, fy2);
}

namespace {

// The coverage of a pixel whose running cover and own cell area give Area: twice the
// covered area in 1/(256 * 256) pixel, taken to 0..255 by the fill rule.
template <TCoverageFillRule Rule>
inline uint8_t Alpha(int32_t Area) {
  int32_t cover = Area >> (2 * Shift + 1 - 8);
  if (cover < 0) cover = -cover;
  if constexpr (Rule == TCoverageFillRule::EvenOdd) {
    cover &= 2 * 256 - 1;
    if (cover > 256) cover = 2 * 256 - cover;
  }
  return static_cast<uint8_t>(std::min(cover, 255));
}

}  // namespace

bool TCoverageRasterizer::SweepRow(int32_t Y, TCoverageRow& Row) {
  return FRule == TCoverageFillRule::EvenOdd ? SweepRowBy<TCoverageFillRule::EvenOdd>(Y, Row)
                                             : SweepRowBy<TCoverageFillRule::NonZero>(Y, Row);
}

template <TCoverageFillRule Rule>
bool TCoverageRasterizer::SweepRowBy(int32_t Y, TCoverageRow& Row) {
  TCell* cells = FCells.data() + size_t(Y - FBandTop) * size_t(FWidth);
  uint64_t* reached = FReached.data() + size_t(Y - FBandTop) * size_t(FWords);
  uint8_t* out = FCoverage.data();
  // Columns left of From (the grid's first column when it sums the cells left of the
  // clip) are not reported.
  const int32_t from = std::max(FLeft - FGridLeft, 0);
  int32_t first = -1, last = -1;
  const auto reported = [&](int32_t Begin, int32_t End) {
    Begin = std::max(Begin, from);
    if (Begin >= End) return;
    if (first < 0) first = Begin;
    last = End;
  };
  // Between reached cells the running cover holds: each run is inside or outside the
  // outline as a whole.
  int32_t cover = 0, next = 0;
  // Runs are mostly a few pixels long, so they are stored eight bytes at a time; what
  // a store writes past a run's end is written again by the cells and runs after it.
  const auto run = [&](int32_t End) {
    const uint8_t alpha = Alpha<Rule>(cover * (2 * Scale));
    const uint64_t eight = alpha * 0x0101010101010101ull;
    for (int32_t x = next; x < End; x += 8) std::memcpy(out + x, &eight, 8);
    if (alpha != 0) reported(next, End);
  };
  for (int32_t w = 0; w < FWords; ++w) {
    for (uint64_t bits = reached[w]; bits != 0; bits &= bits - 1) {
      const int32_t c = w * 64 + __builtin_ctzll(bits);
      if (c != next) run(c);
      cover += cells[c].Cover;
      out[c] = Alpha<Rule>(cover * (2 * Scale) - cells[c].Area);
      cells[c] = TCell{};
      if (out[c] != 0) reported(c, c + 1);
      next = c + 1;
    }
    reached[w] = 0;
  }
  // Right of the last cell the cover is 0 unless the outline goes on past the clip.
  run(FWidth);
  if (first < 0) return false;
  Row = TCoverageRow{Y, FGridLeft + first, FGridLeft + last, out + first};
  return true;
}

}  // namespace velvorin
