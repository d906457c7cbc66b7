#pragma once
// A picture of the main window for error reports.
#include <string>

namespace velvorin {

class IWindowScreenshot {
 public:
  virtual ~IWindowScreenshot() = default;
  // Paints the main window (with the active window and the mouse pointer marked) on
  // the main thread and saves it as JPEG into FileName, which exists already; false
  // when there is no main window. Callable from any thread.
  virtual bool Capture(const std::string& FileName) = 0;
};

}  // namespace velvorin
