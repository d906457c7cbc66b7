/*
 * Clip loops walk an area in ClipSize steps. The single-threaded loop calls Proc as it goes; the
 * multi-threaded loop first lists every clip's top-left corner and then hands the indices to the
 * engine pool, where Proc may run on several threads at once.
 */
#include "tessel/Parallel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velvorin {

namespace {

void CheckClipSize(TSize ClipSize) {
  if (ClipSize.Width <= 0 || ClipSize.Height <= 0)
    throw std::invalid_argument("TTesselParallel.ForEachClip: clip size must be above 0");
}

// The clip whose top-left corner is (x, y), cut to the area. 64-bit steps so an area
// reaching the end of the coordinate range cannot overflow.
TRect ClipAt(const TRect& Area, TSize ClipSize, int64_t X, int64_t Y) {
  // Example: Area Left 0 and Right 100 with clip width 64 gives 0..64, then at x 64 the width is
  // min(36, 64), so 64..100.
  return TRect{static_cast<int32_t>(X), static_cast<int32_t>(Y),
               static_cast<int32_t>(X + std::min<int64_t>(Area.Right - X, ClipSize.Width)),
               static_cast<int32_t>(Y + std::min<int64_t>(Area.Bottom - Y, ClipSize.Height))};
}

}  // namespace

void TTesselParallel::ForEachClip(const TRect& Area, TSize ClipSize, TTesselParallelMode Mode,
                                  const TTesselForEachClipProcedure& Proc) {
  if (Mode == TTesselParallelMode::MultiThreaded)
    ForEachClipMT(Area, ClipSize, Proc);
  else
    ForEachClipST(Area, ClipSize, Proc);
}

void TTesselParallel::ForEachClipST(const TRect& Area, TSize ClipSize, const TTesselForEachClipProcedure& Proc) {
  CheckClipSize(ClipSize);
  for (int64_t y = Area.Top; y < Area.Bottom; y += ClipSize.Height)
    for (int64_t x = Area.Left; x < Area.Right; x += ClipSize.Width) Proc(ClipAt(Area, ClipSize, x, y));
}

void TTesselParallel::ForEachClipMT(const TRect& Area, TSize ClipSize, const TTesselForEachClipProcedure& Proc) {
  CheckClipSize(ClipSize);
  const int64_t width = std::max<int64_t>(0, int64_t{Area.Right} - Area.Left);
  const int64_t height = std::max<int64_t>(0, int64_t{Area.Bottom} - Area.Top);
  // An empty or inverted area runs nothing; the single-threaded loop gets the same result by never
  // entering.
  if (width == 0 || height == 0) return;
  std::vector<TPoint> origins;
  // An upper bound on the clip count: width 100 and clip width 64 give 164 / 64 = 2 columns.
  origins.reserve(static_cast<size_t>(((width + ClipSize.Width) / ClipSize.Width) *
                                      ((height + ClipSize.Height) / ClipSize.Height)));
  for (int64_t y = Area.Top; y < Area.Bottom; y += ClipSize.Height)
    for (int64_t x = Area.Left; x < Area.Right; x += ClipSize.Width)
      origins.push_back(TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
  TesselThreadPool().ParallelFor(static_cast<int64_t>(origins.size()), [&](int64_t I) {
    const TPoint& o = origins[static_cast<size_t>(I)];
    Proc(ClipAt(Area, ClipSize, o.X, o.Y));
  });
}

}  // namespace velvorin
