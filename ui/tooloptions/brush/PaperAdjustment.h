#pragma once
// The active paper's adjustments as the texture boxes show and edit them: the scale in
// whole percent (the paper keeps 1.0 for 100 %), contrast, brightness and inversion.
// The paper library is shared by every brush, so an adjustment is the library's, never
// the variant's.
#include <cstdint>

namespace velvorin {

class IPaperLibrary;

struct TPaperAdjustment {
  int Scale = 100;
  int Contrast = 0;
  int Brightness = 0;
  bool Invert = false;
  friend bool operator==(const TPaperAdjustment&, const TPaperAdjustment&) = default;
};

// The active paper's values into Values; false, Values left as they were and the fault
// logged, when the library has no active paper.
bool ReadPaperAdjustment(IPaperLibrary& Library, TPaperAdjustment& Values);

// Adjusts the active paper; the library announces the change itself.
void AdjustActivePaper(IPaperLibrary& Library, const TPaperAdjustment& Values);

}  // namespace velvorin
