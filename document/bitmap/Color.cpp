/*
 * Store copies Bpp bytes of one pixel record into a fixed 8-byte value.
 */
#include "document/bitmap/Color.h"

#include <cstring>

namespace velvorin {

void TBitmapTransformColor::Store(const void* Value, int32_t Bpp) {
  std::memcpy(FValue, Value, size_t(Bpp));
  FBpp = Bpp;
}

}  // namespace velvorin
