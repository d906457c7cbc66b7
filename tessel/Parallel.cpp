#include "tessel/Parallel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velvorin {

namespace {

void CheckClipSize(TSize clipSize) {
  if (clipSize.Width <= 0 || clipSize.Height <= 0)
    throw std::invalid_argument("TTesselParallel.ForEachClip: clip size must be above 0");
}

// The clip whose top-left corner is (x, y), cut to the area. 64-bit steps so an area
// reaching the end of the coordinate range cannot overflow.
TRect ClipAt(const TRect& area, TSize clipSize, int64_t x, int64_t y) {
  return TRect{static_cast<int32_t>(x), static_cast<int32_t>(y),
               static_cast<int32_t>(x + std::min<int64_t>(area.Right - x, clipSize.Width)),
               static_cast<int32_t>(y + std::min<int64_t>(area.Bottom - y, clipSize.Height))};
}

}  // namespace

void TTesselParallel::ForEachClip(const TRect& area, TSize clipSize, TTesselParallelMode mode,
                                  const TTesselForEachClipProcedure& proc) {
  if (mode == TTesselParallelMode::MultiThreaded)
    ForEachClipMT(area, clipSize, proc);
  else
    ForEachClipST(area, clipSize, proc);
}

void TTesselParallel::ForEachClipST(const TRect& area, TSize clipSize, const TTesselForEachClipProcedure& proc) {
  CheckClipSize(clipSize);
  for (int64_t y = area.Top; y < area.Bottom; y += clipSize.Height)
    for (int64_t x = area.Left; x < area.Right; x += clipSize.Width) proc(ClipAt(area, clipSize, x, y));
}

void TTesselParallel::ForEachClipMT(const TRect& area, TSize clipSize, const TTesselForEachClipProcedure& proc) {
  CheckClipSize(clipSize);
  const int64_t width = std::max<int64_t>(0, int64_t{area.Right} - area.Left);
  const int64_t height = std::max<int64_t>(0, int64_t{area.Bottom} - area.Top);
  if (width == 0 || height == 0) return;
  std::vector<TPoint> origins;
  origins.reserve(static_cast<size_t>(((width + clipSize.Width) / clipSize.Width) *
                                      ((height + clipSize.Height) / clipSize.Height)));
  for (int64_t y = area.Top; y < area.Bottom; y += clipSize.Height)
    for (int64_t x = area.Left; x < area.Right; x += clipSize.Width)
      origins.push_back(TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
  TesselThreadPool().ParallelFor(static_cast<int64_t>(origins.size()), [&](int64_t i) {
    const TPoint& o = origins[static_cast<size_t>(i)];
    proc(ClipAt(area, clipSize, o.X, o.Y));
  });
}

}  // namespace velvorin
