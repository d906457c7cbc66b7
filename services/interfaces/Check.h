#pragma once
// Asked before large image allocations: is the memory there, is the size supported.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TCheckMemory { Physical, Virtual };
VELVORIN_ENUM_NAMES(TCheckMemory, "Physical", "Virtual");

class ICheck {
 public:
  virtual ~ICheck() = default;
  // required in bytes.
  virtual bool IsMemoryOk(TCheckMemory Memory, int64_t Required) = 0;
  virtual bool IsSizeOk(int32_t Width, int32_t Height) = 0;
};

}  // namespace velvorin
