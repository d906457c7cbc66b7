#pragma once
// Thread-safe step counter with which long bitmap and selection operations report
// percent done. Any number of workers may call Step at once; each percent value is
// reported at most once, by the thread that reached it, and never goes down.
#include <cstdint>
#include <functional>

#include "platform/SpinLock.h"

namespace velvorin {

// Receives the percent done of a long operation.
using TProcessProgressEvent = std::function<void(uint8_t Percent)>;

struct TProcessProgress {
  // Told whenever the percent rises; called on the stepping thread outside the lock.
  std::function<void(uint8_t Percent)> OnPercentChanged;

  TProcessProgress() { Init(0); }
  TProcessProgress(const TProcessProgress&) = delete;
  TProcessProgress& operator=(const TProcessProgress&) = delete;

  // Before the work starts; takes no lock.
  void Init(int32_t Steps);
  // One step done; true when the percent rose.
  bool Step();
  void SetPosition(int32_t Value);

  int32_t Total() const { return FTotal; }
  int32_t Current() const { return FCurrent; }
  uint8_t Percent() const { return FPercent; }

 private:
  bool Advance(bool Step, int32_t Value);
  uint8_t CalcPercent() const;

  int32_t FTotal = 0;
  int32_t FCurrent = 0;
  uint8_t FPercent = 0;
  TSpinLock FLock;
};

}  // namespace velvorin
