#pragma once
// The names of the program's looks and of the user's colour schemes, without the
// toolkit: start-up and the system information read them too.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TQDLFMXStyleType : uint8_t { SystemDefault, Dark, LightDark, DarkLight, Light };
VELVORIN_ENUM_NAMES(TQDLFMXStyleType, "SystemDefault", "Dark", "LightDark", "DarkLight", "Light");

enum class TColorScheme { System, Light, Dark };
VELVORIN_ENUM_NAMES(TColorScheme, "System", "Light", "Dark");

}  // namespace velvorin
