/*
 * Moves the active paper's adjustments between the paper library and TPaperAdjustment. Reading
 * turns the library's scale factor into whole percent, and adjusting turns it back.
 */
#include "ui/tooloptions/brush/PaperAdjustment.h"

#include <cmath>

#include "presets/interfaces/PaperLibrary.h"
#include "services/Log.h"
#include "ui/controls/PresetViewTypes.h"

namespace velvorin {

namespace {

using Log = TLog<TPaperAdjustment>;

}  // namespace

bool ReadPaperAdjustment(IPaperLibrary& Library, TPaperAdjustment& Values) {
  const TGUID active = Library.GetActiveItem();
  const auto paper = Library.GetItem(active);
  if (!paper) {
    Log::Error("Invalid update texture values %s", PresetViewItemIDToString(active));
    return false;
  }
  // Rounded to the nearest percent, so a scale of 1.5 reads as 150.
  Values.Scale = static_cast<int>(std::lround(paper->GetScale() * 100.0f));
  Values.Contrast = paper->GetContrast();
  Values.Brightness = paper->GetBrightness();
  Values.Invert = paper->GetInvert();
  return true;
}

void AdjustActivePaper(IPaperLibrary& Library, const TPaperAdjustment& Values) {
  // The percent is divided back, so 75 gives 0.75. Contrast and brightness are narrowed to int16_t
  // for the library.
  Library.AdjustActiveItem(static_cast<float>(Values.Scale) / 100.0f, static_cast<int16_t>(Values.Contrast),
                           static_cast<int16_t>(Values.Brightness), Values.Invert);
}

}  // namespace velvorin
