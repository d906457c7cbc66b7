#pragma once
// The window that shows one welcome message; modal, on the main thread.
#include <string>

namespace velvorin {

class TVLWelcomeMessage;

class IWelcomeMessageForm {
 public:
  virtual ~IWelcomeMessageForm() = default;
  // Returns when the user closed the window; RunCommand is the menu command chosen in
  // it, if any.
  virtual bool Show(const TVLWelcomeMessage& Message, bool Hideable, bool& DoNotShowAgain,
                    std::string& RunCommand) = 0;
};

}  // namespace velvorin
