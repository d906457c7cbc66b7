#pragma once
// The program's custom mouse cursors.
#include <cstdint>

#include "tools/interfaces/Tools.h"

namespace velvorin {

// A system cursor id (16 bits), as the control set hands cursors around.
using TCursor = int16_t;

class ICustomCursor {
 public:
  virtual ~ICustomCursor() = default;
  // Registers the program's custom cursors.
  virtual void Initialize() = 0;
  // The registered cursor of a value, or the system's "no" cursor.
  virtual TCursor Get(TCustomCursor Cursor) = 0;
};

}  // namespace velvorin
