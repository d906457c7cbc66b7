#pragma once
// The engine's waitable event: a manual-reset event whose waits on the main thread
// can keep serving the calls other threads hand to the main thread, so a main thread
// that waits for a worker which itself waits for the main thread does not lock.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "tessel/ThreadedQueue.h"

namespace velvorin {

enum class TTesselEventWaitMode : uint8_t { Default, SynchronizeDelayed, Synchronize };

class TTesselEvent {
 public:
  // ProcessSynchronize is accepted for either value: the event pumps (delayed).
  explicit TTesselEvent(bool /*ProcessSynchronize*/) : FWaitMode(TTesselEventWaitMode::SynchronizeDelayed) {}
  explicit TTesselEvent(TTesselEventWaitMode WaitMode) : FWaitMode(WaitMode) {}
  TTesselEvent(const TTesselEvent&) = delete;
  TTesselEvent& operator=(const TTesselEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  bool IsSet() const;
  TTesselEventWaitMode WaitMode() const { return FWaitMode; }
  // Milliseconds, TesselInfiniteTimeout for no limit. 0 is one check. In the pumping
  // modes a wait on the main thread serves the queued hand-overs meanwhile (the
  // delayed mode after the first 500 ms).
  TWaitResult WaitFor(uint32_t Timeout = TesselInfiniteTimeout);

 private:
  bool PlainWait(uint32_t Timeout);

  TTesselEventWaitMode FWaitMode;
  mutable std::mutex FLock;
  std::condition_variable FChanged;
  bool FSignaled = false;
};

}  // namespace velvorin
