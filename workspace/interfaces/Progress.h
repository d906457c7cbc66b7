#pragma once
// The shared progress window; every operation may be called from any thread.
#include <cstdint>
#include <string>

namespace velvorin {

class IProgress {
 public:
  virtual ~IProgress() = default;
  // Shows the window with text (already translated) and steps (0: no count, an
  // activity indicator), or changes text and steps when shown; false (and nothing
  // done) while another show or hide is in progress.
  virtual bool Show(const std::string& Text, int32_t Steps) = 0;
  // Hides the window when shown; returns whether it was.
  virtual bool Hide() = 0;
  virtual bool Visible() const { return false; }
  // Moves the bar to position (of the steps given to Show).
  virtual void Update(int32_t Position) { (void)Position; }
  // Advances the step counter by one and shows it.
  virtual void Step() {}
};

}  // namespace velvorin
