#pragma once
// Busy-waiting lock without re-entry. Spins briefly, then yields, so a waiter
// does not burn a core while the holder is in a slow section (swap I/O).
#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace velvorin {

// Tells the processor that this thread is spinning on a value another core will write.
inline void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

class TSpinLock {
 public:
  void Enter() noexcept {
    for (int spins = 0; !TryEnter(); ++spins) {
      if (spins < 64) {
        CpuRelax();
      } else {
        std::this_thread::yield();
      }
    }
  }
  bool TryEnter() noexcept {
    return !FLocked.load(std::memory_order_relaxed) &&
           !FLocked.exchange(true, std::memory_order_acquire);
  }
  void Exit() noexcept { FLocked.store(false, std::memory_order_release); }
  bool IsLocked() const noexcept { return FLocked.load(std::memory_order_relaxed); }

  // std::lock_guard compatibility.
  void lock() noexcept { Enter(); }
  bool try_lock() noexcept { return TryEnter(); }
  void unlock() noexcept { Exit(); }

 private:
  std::atomic<bool> FLocked{false};
};

}  // namespace velvorin
