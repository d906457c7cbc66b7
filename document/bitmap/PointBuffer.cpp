#include "document/bitmap/PointBuffer.h"

namespace velvorin {

TPointBuffer TPointBuffer::Create(int32_t Count) {
  TPointBuffer buffer;
  buffer.Count = Count > 0 ? Count : 0;
  buffer.Points.reset(new TPoint[size_t(buffer.Count)]);
  return buffer;
}

void TPointBuffer::Free() {
  Points.reset();
  Count = 0;
}

}  // namespace velvorin
