#pragma once
// The shared progress window.
#include <cstdint>
#include <string>

namespace velvorin {

class IProgress {
 public:
  virtual ~IProgress() = default;
  // Shows the window with text, or changes its text when shown; false (and nothing
  // done) while another show or hide is in progress.
  virtual bool Show(const std::string& text, int32_t steps) = 0;
  // Moves the bar to position (of the steps given to Show).
  virtual void Update(int32_t position) { (void)position; }
  // Hides the window when shown; returns whether it was.
  virtual bool Hide() = 0;
};

}  // namespace velvorin
