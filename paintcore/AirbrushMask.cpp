/*
 * Builds the airbrush spray masks. BuildSoft and BuildPixel both start from the paint data's
 * Gray16 brush mask and a zeroed result of the same size. Each then draws random points inside the
 * circle that fits the result's height. BuildSoft stamps a round droplet at each point, using the
 * brush value there. BuildPixel copies that one pixel instead. Droplets come from a per-size cache
 * that builds each size on first request and keeps it until Clear, or until SetItem replaces it.
 */
#include "paintcore/AirbrushMask.h"

#include <algorithm>

#include "paintcore/BrushMask.h"
#include "paintcore/PaintData.h"
#include "paintcore/Random.h"

namespace velvorin {

void TPaintCoreAirbrushMaskBristles::Clear() {
  for (TPaintCoreBuffer& item : FItems) FreePaintCoreBuffer(item);
}

// The index and the droplet size use the same clamp, so Get(-3) yields the size-0 droplet and
// Get(25) the size-20 one.
const TPaintCoreBuffer& TPaintCoreAirbrushMaskBristles::Get(int32_t Size) {
  // Droplet sizes come from settings that may hold anything; the cache has 21 entries.
  TPaintCoreBuffer& item = FItems[size_t(std::clamp(Size, 0, MaxSize))];
  // An entry is built only when empty, so the returned reference stays the cached buffer until
  // Clear or SetItem touches that index.
  if (IsPaintCoreBufferEmpty(item))
    item = CreateBrushMask(TPaintCoreBrushShape::Circle, static_cast<uint16_t>(std::clamp(Size, 0, MaxSize)), 0, 100,
                           0, TPaintCoreBrushProfile::Medium);
  return item;
}

void TPaintCoreAirbrushMaskBristles::SetItem(int32_t Index, const TPaintCoreBuffer& Buffer) {
  TPaintCoreBuffer keep = Buffer;
  // An index outside 0 .. MaxSize still consumes Buffer: it is freed instead of stored, so the
  // caller never keeps ownership.
  if (Index < 0 || Index > MaxSize) {
    FreePaintCoreBuffer(keep);
    return;
  }
  FreePaintCoreBuffer(FItems[size_t(Index)]);
  FItems[size_t(Index)] = keep;
}

void StampDroplet(TPaintCoreBuffer& Result, const TPaintCoreBuffer& Droplet, int32_t X, int32_t Y, uint32_t M) {
  // Half the droplet height centres it on both axes, so droplets are taken to be square.
  const int32_t h = Droplet.Height / 2;
  const int32_t left = X - h, top = Y - h;
  // The start and end columns and rows clip the droplet against the result's edges; for example X
  // = 1 with a 5-pixel droplet gives left = -1 and i0 = 1, so column 0 is skipped.
  const int32_t i0 = std::max(0, -left), j0 = std::max(0, -top);
  const int32_t i1 = std::min(Droplet.Width, Result.Width - left), j1 = std::min(Droplet.Height, Result.Height - top);
  for (int32_t j = j0; j < j1; ++j) {
    const uint16_t* u = Droplet.Row<uint16_t>(j);
    uint16_t* t = Result.Row<uint16_t>(top + j) + left;
    for (int32_t i = i0; i < i1; ++i) {
      const uint32_t w = u[i];
      if (w == 0) continue;
      // Droplet weights run up to 32768 (full). A partial weight mixes linearly toward M: w =
      // 16384, M = 40000 over 0 gives 20000. The two weights sum to 32768, so the product stays
      // below 2^31 for 16-bit values.
      t[i] = static_cast<uint16_t>(w == 32768 ? M : (M * w + (32768 - w) * t[i]) >> 15);
    }
  }
}

namespace {

// The brush data mask and a zeroed result of its size; False when there is no mask.
bool StartSpray(const TPaintCorePaintData& PaintData, TPaintCoreBuffer& Brush, TPaintCoreBuffer& Result) {
  // On any failure the result stays default-constructed, and the builders return it as an empty
  // mask. Brush is not freed here; the brush data keeps its mask.
  const TPaintCoreBrushData* data = PaintData.BrushData();
  if (!data || IsPaintCoreBufferEmpty(data->Mask()) || data->Mask().Format != TTesselColorFormat::Gray16)
    return false;
  Brush = data->Mask();
  Result = CreateZeroPaintCoreBuffer(Brush.Width, Brush.Height, TTesselColorFormat::Gray16);
  return true;
}

bool InsideSpray(int32_t X, int32_t Y, int32_t C, const TPaintCoreBuffer& Mask) {
  const int64_t dx = X - C, dy = Y - C;
  // The test is strictly inside the circle of radius C centred at (C, C), and also inside the
  // mask. The sums are 64-bit so large sizes cannot overflow. With C = 10, the point (10, 0) lies
  // on the circle and is rejected.
  return dx * dx + dy * dy < int64_t(C) * C && X >= 0 && Y >= 0 && X < Mask.Width && Y < Mask.Height;
}

}  // namespace

TPaintCoreBuffer TPaintCoreAirbrushMask::BuildSoft(const TPaintCorePaintData& PaintData) {
  TPaintCoreBuffer brush, result;
  if (!StartSpray(PaintData, brush, result)) return result;
  const TPaintCoreBrushSettings& s = PaintData.BrushSettings();
  // Limited to the cache, and to what fits the spray mask (a caller's tip may be small).
  int32_t size = std::clamp<int32_t>(std::min<int32_t>(s.General_Feature, s.Size_Size), 1,
                                     TPaintCoreAirbrushMaskBristles::MaxSize);
  // Shrinks the droplet until it fits the result on both axes, building each tried size in the
  // cache on the way; size 1 is kept even if it does not fit.
  while (size > 1 && (FBristles.Get(size).Width > result.Width || FBristles.Get(size).Height > result.Height))
    --size;
  const TPaintCoreBuffer& droplet = FBristles.Get(size);
  const int32_t c = (result.Height - 1) / 2, h = droplet.Height / 2;
  // Flow is divided before scaling: flow 60 with c = 49 gives 490. The loop runs count + 1 times,
  // so a flow below 6 still draws one sample.
  const int32_t count = (s.Airbrush_Flow / 6) * c;
  for (int32_t n = 0; n <= count; ++n) {
    // Offsetting by h keeps the droplet's top-left corner within 0 .. Width - droplet width, so
    // most of each droplet lands inside the result.
    const int32_t x = h + TPaintCoreRandom::Value(0, result.Width - droplet.Width);
    const int32_t y = h + TPaintCoreRandom::Value(0, result.Height - droplet.Height);
    if (!InsideSpray(x, y, c, brush)) continue;
    const uint32_t m = brush.Row<uint16_t>(y)[x];
    // A zero brush value would stamp nothing visible and is skipped.
    if (m != 0) StampDroplet(result, droplet, x, y, m);
  }
  return result;
}

TPaintCoreBuffer TPaintCoreAirbrushMask::BuildPixel(const TPaintCorePaintData& PaintData) {
  TPaintCoreBuffer brush, result;
  if (!StartSpray(PaintData, brush, result)) return result;
  const int32_t c = (result.Height - 1) / 2;
  // Same sample count as BuildSoft, with the factors in the other order.
  const int32_t count = c * (PaintData.BrushSettings().Airbrush_Flow / 6);
  for (int32_t n = 0; n <= count; ++n) {
    const int32_t x = TPaintCoreRandom::Value(0, result.Width - 1);
    const int32_t y = TPaintCoreRandom::Value(0, result.Height - 1);
    // Overlapping samples just write the same brush value again.
    if (InsideSpray(x, y, c, brush)) result.Row<uint16_t>(y)[x] = brush.Row<uint16_t>(y)[x];
  }
  return result;
}

}  // namespace velvorin
