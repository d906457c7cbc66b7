/*
 * Replaces every nonzero brush-mask Word with 32768 in place, either over the whole mask or only
 * over the window that a dab's bounds read.
 */
#include "paintcore/MaskedRows.h"

namespace velvorin {

void HardenMask(const TPaintCoreBuffer& Mask) {
  uint16_t* p = static_cast<uint16_t*>(Mask.Data);
  // Width × Height is formed in 64 bits so that a large mask cannot overflow int.
  const int64_t n = int64_t(Mask.Width) * Mask.Height;
  for (int64_t i = 0; i < n; ++i) p[i] = p[i] > 0 ? 32768 : 0;
}

void HardenMaskBounds(const TPaintCoreBuffer& Mask, const TPaintCoreRendererContext& Context) {
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  for (int32_t row = 0; row < b.Height(); ++row) {
    uint16_t* p = Mask.Row<uint16_t>(o.Y + row) + o.X;
    for (int32_t column = 0; column < b.Width(); ++column) p[column] = p[column] > 0 ? 32768 : 0;
  }
}

}  // namespace velvorin
