/*
 * Implements a manual-reset event as a flag, a mutex and a condition variable. SetEvent and
 * ResetEvent change the flag under the lock. WaitFor either blocks on the condition variable or,
 * on the main thread in a pumping mode, waits through WaitServing so that queued hand-overs keep
 * running.
 */
#include "tessel/display/Event.h"

#include <algorithm>
#include <chrono>

#include "platform/Thread.h"

namespace velvorin {

namespace {
// The number of milliseconds the delayed mode waits plainly before it starts serving hand-overs.
constexpr uint32_t DelayBeforePumping = 500;
}

void TTesselEvent::SetEvent() {
  {
    std::lock_guard guard(FLock);
    FSignaled = true;
  }
  // The notice is sent after the lock is released, so woken waiters need not block on the lock
  // again.
  FChanged.notify_all();
  // A main thread waiting through WaitServing tests the event again at once.
  NotifyWaiters();
}

void TTesselEvent::ResetEvent() {
  std::lock_guard guard(FLock);
  FSignaled = false;
}

bool TTesselEvent::IsSet() const {
  std::lock_guard guard(FLock);
  return FSignaled;
}

bool TTesselEvent::PlainWait(uint32_t Timeout) {
  std::unique_lock lock(FLock);
  if (Timeout == TesselInfiniteTimeout) {
    // The predicate sends spurious wake-ups back to waiting.
    FChanged.wait(lock, [this] { return FSignaled; });
    return true;
  }
  return FChanged.wait_for(lock, std::chrono::milliseconds(Timeout), [this] { return FSignaled; });
}

TWaitResult TTesselEvent::WaitFor(uint32_t Timeout) {
  // A zero timeout, the Default mode, or a call from any thread other than the main one takes the
  // plain wait.
  const bool pump = FWaitMode != TTesselEventWaitMode::Default && Timeout != 0 && IsMainThread();
  if (!pump) return PlainWait(Timeout) ? TWaitResult::wrSignaled : TWaitResult::wrTimeout;
  uint32_t remaining = Timeout;
  if (FWaitMode == TTesselEventWaitMode::SynchronizeDelayed) {
    const uint32_t first = std::min(Timeout, DelayBeforePumping);
    if (PlainWait(first)) return TWaitResult::wrSignaled;
    // With Timeout 2000 the first 500 ms are a plain wait and the serving wait gets the other
    // 1500; an infinite timeout stays infinite.
    if (remaining != TesselInfiniteTimeout) remaining -= first;
  }
  auto signaled = [this] { return IsSet(); };
  if (remaining == TesselInfiniteTimeout) {
    WaitServing(signaled);
    return TWaitResult::wrSignaled;
  }
  return WaitServingFor(signaled, std::chrono::milliseconds(remaining)) ? TWaitResult::wrSignaled
                                                                         : TWaitResult::wrTimeout;
}

}  // namespace velvorin
