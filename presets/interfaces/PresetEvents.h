#pragma once
// Which preset an events item embeds: item id 3000 + ordinal, so the order is part of
// the recording format.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TPresetEventsID : uint8_t { Paper, Captured, Imagestamp, Gradient };
VELVORIN_ENUM_NAMES(TPresetEventsID, "Paper", "Captured", "Imagestamp", "Gradient");

}  // namespace velvorin
