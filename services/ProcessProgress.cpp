/*
 * Step and SetPosition both go through Advance, which changes the count and the percent under the
 * spin lock.
 */
#include "services/ProcessProgress.h"

#include <cmath>
#include <limits>

namespace velvorin {

void TProcessProgress::Init(int32_t Steps) {
  FTotal = Steps;
  FCurrent = 0;
  FPercent = 0;
}

uint8_t TProcessProgress::CalcPercent() const {
  // This also covers a total of zero or less: after Init(0) the percent reads as 100.
  if (FCurrent >= FTotal) return 100;
  // Rounds to nearest under the default rounding mode: a total of 3 at step 2 gives 66.67, so 67.
  const double percent = std::nearbyint(100.0 / FTotal * FCurrent);
  return percent <= 0.0 ? 0 : static_cast<uint8_t>(percent);
}

bool TProcessProgress::Advance(bool Step, int32_t Value) {
  uint8_t percent;
  bool risen;
  FLock.Enter();
  if (Step) {
    if (FCurrent < std::numeric_limits<int32_t>::max()) ++FCurrent;
  } else {
    FCurrent = Value;
  }
  percent = CalcPercent();
  // A lower position from SetPosition never lowers the stored percent.
  risen = FPercent < percent;
  if (risen) FPercent = percent;
  FLock.Exit();
  // Called after unlocking, so a slow handler does not stall other threads.
  if (risen && OnPercentChanged) OnPercentChanged(percent);
  return risen;
}

bool TProcessProgress::Step() { return Advance(true, 0); }

void TProcessProgress::SetPosition(int32_t Value) { Advance(false, Value); }

}  // namespace velvorin
