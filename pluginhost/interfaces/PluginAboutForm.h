#pragma once
// The about box plug-ins show in the program's own style: a banner with the program's
// name, then the plug-in's title, copyright and a comment that may hold links.
#include <string>

namespace velvorin {

// The copyright text that stands for the program's own notice.
inline constexpr const char* PluginAboutDefaultCopyright = "ABOUT_DEFAULT_COPYRIGHT";

class IPluginAboutForm {
 public:
  virtual ~IPluginAboutForm() = default;
  // Shows the box modally on the main thread; the caller waits until it is closed.
  virtual void Show(const std::string& Title, const std::string& Copyright, const std::string& Comment) = 0;
};

}  // namespace velvorin
