#pragma once
// The numbering of recorded tool actions: a tool events item of kind K is registered
// under 2000 + K; 2000 .. 2999 is the tool range.
#include <cstdint>

#include "tools/interfaces/ToolEvents.h"

namespace velvorin {

constexpr int32_t GetToolEventsItemType(TToolEventsID ID) { return 2000 + static_cast<int32_t>(ID); }
constexpr bool IsToolEventsItemType(int32_t TypeID) { return TypeID >= 2000 && TypeID <= 2999; }
constexpr TToolEventsID GetToolEventsID(int32_t TypeID) { return static_cast<TToolEventsID>(uint8_t(TypeID - 2000)); }

}  // namespace velvorin
