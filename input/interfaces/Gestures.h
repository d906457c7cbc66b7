#pragma once
// Switches the system's pen gestures off for the main window while it exists.
namespace velvorin {

class IGestures {
 public:
  virtual ~IGestures() = default;
  virtual void Initialize() = 0;
  virtual void Release() = 0;
};

}  // namespace velvorin
