#pragma once
// An owned table of source positions, one per destination pixel of a piece.
#include <cstdint>
#include <memory>

#include "tessel/Types.h"

namespace velvorin {

struct TPointBuffer {
  int32_t Count = 0;
  int32_t Capacity = 0;
  std::unique_ptr<TPoint[]> Points;

  // Count points, not cleared.
  static TPointBuffer Create(int32_t Count);
  // Count points, not cleared, in the memory already held when it is enough.
  void Resize(int32_t Count);
  TPoint* Data() const { return Points.get(); }
  void Free();
};

}  // namespace velvorin
