#include "paintcore/MaskedRows.h"

namespace velvorin {

void HardenMask(const TPaintCoreBuffer& Mask) {
  uint16_t* p = static_cast<uint16_t*>(Mask.Data);
  const int64_t n = int64_t(Mask.Width) * Mask.Height;
  for (int64_t i = 0; i < n; ++i) p[i] = p[i] > 0 ? 32768 : 0;
}

}  // namespace velvorin
