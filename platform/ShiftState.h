#pragma once
// The modifier keys and pointer buttons held during a key or pointer event, as the
// framework's input records carry them; shared by the tools and the keyboard shortcuts.
#include <cstdint>

#include "platform/EnumSet.h"

namespace velvorin {

enum class TShiftStateItem : uint8_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble,
  ssTouch,
  ssPen,
  ssCommand,
  ssHorizontal
};
using TShiftState = TEnumSet<TShiftStateItem>;

}  // namespace velvorin
