/*
 * Keeps a reusable point table that reallocates only when it has to grow.
 */
#include "document/bitmap/PointBuffer.h"

namespace velvorin {

TPointBuffer TPointBuffer::Create(int32_t Count) {
  TPointBuffer buffer;
  buffer.Resize(Count);
  return buffer;
}

void TPointBuffer::Resize(int32_t NewCount) {
  // A negative count becomes 0.
  Count = NewCount > 0 ? NewCount : 0;
  // Memory is reused when enough is held. For example, capacity 100 and Resize(40) keeps it, while
  // Resize(120) drops the old points and allocates exactly 120.
  if (Count <= Capacity && Points) return;
  Points.reset(new TPoint[size_t(Count)]);
  Capacity = Count;
}

void TPointBuffer::Free() {
  Points.reset();
  Count = Capacity = 0;
}

}  // namespace velvorin
