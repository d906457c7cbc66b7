/*
 * Builds the flat square tip of the pixel brush. It rescales the tip for a dab when the working
 * size differs from the size the stroke was set up with.
 */
#include "paintcore/PixelMask.h"

#include <algorithm>
#include <cmath>

#include "paintcore/PaintData.h"

namespace velvorin {

TPaintCoreBuffer CreatePixelMask(uint16_t Size) {
  // Size 0 still yields a 1 x 1 mask.
  const int32_t side = std::max<int32_t>(1, Size);
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(side, side, TTesselColorFormat::Gray16);
  std::fill_n(static_cast<uint16_t*>(mask.Data), size_t(side) * side, uint16_t(32768));
  return mask;
}

void ResizePixelMask(TPaintCoreBuffer& Mask, const TPaintCorePaintData& PaintData) {
  const uint16_t current = PaintData.BrushSettings().Size_Size;
  const uint16_t stroke = PaintData.OriginalBrushSettings().Size_Size;
  if (current == stroke || stroke == 0) return;
  // Example: stroke size 20, dab size 30 and a 20-wide mask give a ratio of 1.5 and a side of 30.
  // A stroke size of 0 returns earlier, before this division.
  const float ratio = static_cast<float>(double(current) / stroke);
  const double side = std::nearbyint(double(Mask.Width) * double(ratio));
  FreePaintCoreBuffer(Mask);
  // Clamped to the uint16 range before narrowing; a side that rounds to 0 becomes 1 inside
  // CreatePixelMask.
  Mask = CreatePixelMask(static_cast<uint16_t>(std::clamp(side, 0.0, 65535.0)));
}

}  // namespace velvorin
