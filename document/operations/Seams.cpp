#include "document/operations/Seams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "services/ProcessProgress.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

uint8_t Narrow(uint32_t Value) { return Channel16To8Table[Value < 32768 ? Value : 32768]; }

// Luminance of one pixel by the picture's colour format.
uint8_t Luminance(const uint8_t* P, TTesselColorFormat Format) {
  const auto* w = reinterpret_cast<const uint16_t*>(P);
  switch (Format) {
    case TTesselColorFormat::Gray8:
      return P[0];
    case TTesselColorFormat::RGBA8:
      if (P[3] == 0) return 0;
      [[fallthrough]];
    case TTesselColorFormat::RGB8:
      return uint8_t((P[2] * 61u + P[1] * 174u + P[0] * 21u) >> 8);
    case TTesselColorFormat::Gray16:
      return Narrow(w[0]);
    case TTesselColorFormat::RGBA16:
      if (w[3] == 0) return 0;
      [[fallthrough]];
    case TTesselColorFormat::RGB16:
      return Narrow((w[2] * 7839u + w[1] * 22230u + w[0] * 2699u) >> 15);
    default:
      return 0;
  }
}

}  // namespace

// The working maps of one computation, rows kept at the original frame width so that
// removing a seam moves only the cells right of it in each row.
struct TSeams::TWorkMaps {
  TWorkMaps(int32_t Width, int32_t Height)
      : Work(Width, Height), Energy(Width, Height), Map(Width, Height), Index(Width, Height) {}
  TMemoryByteMap Work;       // luminance of the remaining cells
  TMemorySmallIntMap Energy;
  TMemoryIntegerMap Map;     // cumulative cost from the bottom row
  TMemorySmallIntMap Index;  // original column of each remaining cell
};

TSeams::TSeams(TProxyPixelMap* Source, TSeamsDirection Direction)
    : FDirection(Direction),
      FColumns(Direction == TSeamsDirection::Horizontal ? Source->Width() : Source->Height()),
      FRows(Direction == TSeamsDirection::Horizontal ? Source->Height() : Source->Width()),
      FOrigWidth(FColumns),
      FSrc(Source) {
  if (FColumns > MaxColumns) throw std::length_error("TSeams: the picture is too long to carve");
  FData = std::make_unique<TMemorySmallIntMap>(FOrigWidth, FRows);
}

void TSeams::Calculate(const TProcessProgressEvent& ProgressEvent) {
  TProcessProgress progress;
  progress.OnPercentChanged = ProgressEvent;
  progress.Init(FSrc->Height() + FRows + FColumns);
  FColumns = FOrigWidth;
  FComputed = 0;
  FData->Clear();
  FPath.assign(size_t(FRows), 0);
  if (FColumns == 0 || FRows == 0) return;
  auto maps = std::make_unique<TWorkMaps>(FOrigWidth, FRows);
  ReadLuminance(*maps, progress);
  for (int32_t r = 0; r < FRows; ++r) {
    int16_t* e = maps->Energy.Data() + int64_t(r) * FOrigWidth;
    int16_t* index = maps->Index.Data() + int64_t(r) * FOrigWidth;
    for (int32_t c = 0; c < FColumns; ++c) {
      e[c] = Energy(*maps, r, c);
      index[c] = int16_t(c);
    }
    progress.Step();
  }
  FullCost(*maps);
  while (FColumns > 0) {
    FindPath(*maps);
    ++FComputed;
    int16_t* data = FData->Data();
    for (int32_t r = 0; r < FRows; ++r) {
      const int64_t row = int64_t(r) * FOrigWidth;
      data[row + maps->Index.Data()[row + FPath[size_t(r)]]] = int16_t(FComputed);
    }
    RemovePath(*maps);
    RefreshEnergy(*maps);
    if (FColumns > 0) UpdateCost(*maps);
    progress.Step();
  }
}

void TSeams::ReadLuminance(TWorkMaps& Maps, TProcessProgress& Progress) {
  uint8_t* work = Maps.Work.Data();
  const TTesselColorFormat format = FSrc->ColorFormat();
  const bool across = FDirection == TSeamsDirection::Horizontal;
  for (int32_t y = 0; y < FSrc->Height(); ++y) {
    for (int32_t x = 0; x < FSrc->Width(); ++x) {
      const uint8_t l = Luminance(FSrc->PixelAt(x, y), format);
      work[across ? int64_t(y) * FOrigWidth + x : int64_t(x) * FOrigWidth + y] = l;
    }
    Progress.Step();
  }
}

// Sobel gradient over the neighbours inside the frame.
int16_t TSeams::Energy(const TWorkMaps& Maps, int32_t Row, int32_t Column) const {
  const int64_t w = FOrigWidth;
  const uint8_t* v = Maps.Work.Data() + Row * w + Column;
  int32_t gx = 0, gy = 0;
  if (Row > 0 && Row + 1 < FRows && Column > 0 && Column + 1 < FColumns) {
    gx = (v[-w + 1] + 2 * v[1] + v[w + 1]) - (v[-w - 1] + 2 * v[-1] + v[w - 1]);
    gy = (v[w - 1] + 2 * v[w] + v[w + 1]) - (v[-w - 1] + 2 * v[-w] + v[-w + 1]);
  } else {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if (Row + dy < 0 || Row + dy >= FRows) continue;
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (Column + dx < 0 || Column + dx >= FColumns) continue;
        const int32_t value = v[dy * w + dx];
        gx += dx * (dy == 0 ? 2 : 1) * value;
        gy += dy * (dx == 0 ? 2 : 1) * value;
      }
    }
  }
  return int16_t(std::nearbyint(std::sqrt(float(gx * gx + gy * gy))));
}

void TSeams::FullCost(TWorkMaps& Maps) const {
  int32_t* map = Maps.Map.Data();
  const int16_t* energy = Maps.Energy.Data();
  const int64_t last = int64_t(FRows - 1) * FOrigWidth;
  for (int32_t c = 0; c < FColumns; ++c) map[last + c] = energy[last + c];
  for (int32_t r = FRows - 2; r >= 0; --r) {
    int32_t* m = map + int64_t(r) * FOrigWidth;
    const int32_t* below = m + FOrigWidth;
    const int16_t* e = energy + int64_t(r) * FOrigWidth;
    if (FColumns == 1) {
      m[0] = e[0] + below[0];
      continue;
    }
    m[0] = e[0] + std::min(below[0], below[1]);
    for (int32_t c = 1; c < FColumns - 1; ++c) m[c] = e[c] + std::min(std::min(below[c - 1], below[c]), below[c + 1]);
    m[FColumns - 1] = e[FColumns - 1] + std::min(below[FColumns - 2], below[FColumns - 1]);
  }
}

// After a seam left, the cost map holds the old costs with the seam's cells taken
// out. Only cells near the seam, or above a cell whose cost changed, can differ; they
// are recomputed row by row from the bottom, which gives the full computation's
// result exactly.
void TSeams::UpdateCost(TWorkMaps& Maps) const {
  int32_t changedLo = 0, changedHi = -1;  // cells of the row below whose cost changed
  const int32_t last = FColumns - 1;
  for (int32_t r = FRows - 1; r >= 0; --r) {
    const int32_t g = FPath[size_t(r)];
    int32_t lo = g - 2, hi = g + 1;
    if (changedLo <= changedHi) {
      lo = std::min(lo, changedLo - 1);
      hi = std::max(hi, changedHi + 1);
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, last);
    changedLo = 0;
    changedHi = -1;
    int32_t* m = Maps.Map.Data() + int64_t(r) * FOrigWidth;
    const int16_t* e = Maps.Energy.Data() + int64_t(r) * FOrigWidth;
    const int32_t* below = m + FOrigWidth;
    const bool bottom = r == FRows - 1;
    for (int32_t c = lo; c <= hi; ++c) {
      int32_t cost = e[c];
      if (!bottom) {
        int32_t best = below[c];
        if (c > 0 && below[c - 1] < best) best = below[c - 1];
        if (c < last && below[c + 1] < best) best = below[c + 1];
        cost += best;
      }
      if (cost == m[c]) continue;
      m[c] = cost;
      if (changedLo > changedHi) changedLo = c;
      changedHi = c;
    }
  }
}

void TSeams::FindPath(const TWorkMaps& Maps) {
  const int32_t* map = Maps.Map.Data();
  const int16_t* energy = Maps.Energy.Data();
  int32_t c = int32_t(std::min_element(map, map + FColumns) - map);
  FPath[0] = int16_t(c);
  for (int32_t r = 1; r < FRows; ++r) {
    const int64_t above = int64_t(r - 1) * FOrigWidth + c;
    const int32_t d = map[above] - energy[above];
    const int32_t* m = map + int64_t(r) * FOrigWidth;
    if (m[c] == d) {
    } else if (c > 0 && m[c - 1] == d) {
      --c;
    } else if (c + 1 < FColumns && m[c + 1] == d) {
      ++c;
    }
    FPath[size_t(r)] = int16_t(c);
  }
}

template <class T>
static void RemoveCell(T* Row, int32_t Column, int32_t Columns) {
  std::memmove(Row + Column, Row + Column + 1, size_t(Columns - Column - 1) * sizeof(T));
}

void TSeams::RemovePath(TWorkMaps& Maps) {
  for (int32_t r = 0; r < FRows; ++r) {
    const int64_t row = int64_t(r) * FOrigWidth;
    const int32_t g = FPath[size_t(r)];
    RemoveCell(Maps.Work.Data() + row, g, FColumns);
    RemoveCell(Maps.Energy.Data() + row, g, FColumns);
    RemoveCell(Maps.Map.Data() + row, g, FColumns);
    RemoveCell(Maps.Index.Data() + row, g, FColumns);
  }
  --FColumns;
}

// Recomputes the energy left and right of the removed seam (the cells at its column
// and the one before, in its row and the rows next to it), leaving the new last
// column as it was. The seam moves at most one column per row, so each row's cells
// to refresh are one run.
void TSeams::RefreshEnergy(TWorkMaps& Maps) {
  int16_t* energy = Maps.Energy.Data();
  for (int32_t r = 0; r < FRows; ++r) {
    int32_t lo = FPath[size_t(r)], hi = lo;
    for (int32_t n = r - 1; n <= r + 1; n += 2)
      if (n >= 0 && n < FRows) {
        lo = std::min<int32_t>(lo, FPath[size_t(n)]);
        hi = std::max<int32_t>(hi, FPath[size_t(n)]);
      }
    lo = std::max(lo - 1, 0);
    hi = std::min(hi, FColumns - 2);
    for (int32_t c = lo; c <= hi; ++c) energy[int64_t(r) * FOrigWidth + c] = Energy(Maps, r, c);
  }
}

}  // namespace velvorin
