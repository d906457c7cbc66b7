#pragma once
// The window that offers an update with its release notes; callable from any thread.
#include <string>

namespace velvorin {

class IUpdateAvailableForm {
 public:
  virtual ~IUpdateAvailableForm() = default;
  // True when the user chose to install now, false for later.
  virtual bool Show(const std::string& Changelog) = 0;
};

}  // namespace velvorin
