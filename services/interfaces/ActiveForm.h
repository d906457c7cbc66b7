#pragma once
// The window the user works in, as error reports name it.
#include <string>

namespace velvorin {

class IActiveForm {
 public:
  virtual ~IActiveForm() = default;
  // The active window's component name; empty when no window of the program is
  // active. Callable from any thread.
  virtual std::string Name() = 0;
};

}  // namespace velvorin
