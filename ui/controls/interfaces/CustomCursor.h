#pragma once
// The program's custom mouse cursors.
namespace velvorin {

class ICustomCursor {
 public:
  virtual ~ICustomCursor() = default;
  // Registers the program's custom cursors.
  virtual void Initialize() = 0;
};

}  // namespace velvorin
