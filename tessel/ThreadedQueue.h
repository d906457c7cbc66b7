#pragma once
// Unbounded blocking first-in-first-out queue between threads: producers on the main
// thread hand work to one worker each (image rebuilds, tool point streams, previews,
// the event log). Every waiting call reports its outcome as a TWaitResult.
#include <atomic>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace velvorin {

// The run-time library's wait outcome. The queue answers only the first three.
enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };

// Time-outs are milliseconds; all bits set means no limit when entering the monitor.
inline constexpr uint32_t TesselInfiniteTimeout = 0xFFFFFFFFu;

// Milliseconds still to wait of timeout after elapsed have passed, floored at 0. The
// no-limit value gets no special treatment here: it shrinks like any other.
uint32_t TesselRemainingTimeout(uint32_t Timeout, int64_t ElapsedMs);

template <class T>
class TTesselThreadedQueue {
 public:
  using TClearItemEvent = std::function<void(const T& Item)>;
  using TExtractItemFunc = std::function<bool(const T& Item)>;

  TTesselThreadedQueue() = default;
  // Closing passes items still queued to OnClearItem.
  ~TTesselThreadedQueue() { Close(); }
  TTesselThreadedQueue(const TTesselThreadedQueue&) = delete;
  TTesselThreadedQueue& operator=(const TTesselThreadedQueue&) = delete;

  // Enqueue moves from item only when it is stored (wrSignaled). On any other result
  // the item stays with the caller, who releases it: a refused owning item never leaks.
  TWaitResult Enqueue(T&& Item, uint32_t Timeout = TesselInfiniteTimeout) {
    return Append([&](std::deque<T>& Queue) { Queue.push_back(std::move(Item)); }, false, Timeout);
  }
  TWaitResult Enqueue(const T& Item, uint32_t Timeout = TesselInfiniteTimeout)
    requires std::copy_constructible<T>
  {
    return Append([&](std::deque<T>& Queue) { Queue.push_back(Item); }, false, Timeout);
  }
  // All items in order; wakes every waiter. An empty array succeeds too.
  TWaitResult Enqueue(std::span<const T> Items, uint32_t Timeout = TesselInfiniteTimeout)
    requires std::copy_constructible<T>
  {
    return Append([&](std::deque<T>& Queue) { Queue.insert(Queue.end(), Items.begin(), Items.end()); },
                  true, Timeout);
  }
  // As above for owning items: moved from only on wrSignaled.
  TWaitResult Enqueue(std::vector<T>&& Items, uint32_t Timeout = TesselInfiniteTimeout) {
    return Append(
        [&](std::deque<T>& Queue) {
          for (T& item : Items) Queue.push_back(std::move(item));
          Items.clear();
        },
        true, Timeout);
  }

  // Item is written only on wrSignaled. A closed queue answers wrAbandoned even when
  // items are left.
  TWaitResult Dequeue(T& Item, uint32_t Timeout = TesselInfiniteTimeout) {
    if (Closed()) return TWaitResult::wrAbandoned;
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(FMonitor, std::defer_lock);
    if (!Enter(lock, Timeout)) return TWaitResult::wrTimeout;
    while (!Closed() && FQueue.empty()) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
      // Recomputed before every wait, so wake-ups that find the queue empty (another
      // consumer was faster) do not lengthen the whole wait.
      const uint32_t remaining = TesselRemainingTimeout(Timeout, elapsed);
      if (FPulse.wait_for(lock, std::chrono::milliseconds(remaining)) == std::cv_status::timeout &&
          !Closed() && FQueue.empty()) {
        return TWaitResult::wrTimeout;
      }
    }
    if (Closed()) return TWaitResult::wrAbandoned;
    Item = std::move(FQueue.front());
    PopFront();
    return TWaitResult::wrSignaled;
  }

  // The front item without removing it, or T's default value; never waits for items.
  T Peek(uint32_t Timeout = TesselInfiniteTimeout) const
    requires std::copy_constructible<T>
  {
    if (Closed() || Count() == 0) return T{};
    std::unique_lock lock(FMonitor, std::defer_lock);
    if (!Enter(lock, Timeout) || Closed() || FQueue.empty()) return T{};
    return FQueue.front();
  }

  // The front item, removed, or T's default value.
  T Extract(uint32_t Timeout = TesselInfiniteTimeout) {
    return Extract([](const T&) { return true; }, Timeout);
  }
  // The front item, removed, when Condition accepts it; the queue is never searched
  // beyond its front.
  T Extract(const TExtractItemFunc& Condition, uint32_t Timeout = TesselInfiniteTimeout) {
    if (Closed() || Count() == 0) return T{};
    std::unique_lock lock(FMonitor, std::defer_lock);
    if (!Enter(lock, Timeout) || Closed() || FQueue.empty()) return T{};
    if (!Condition(FQueue.front())) return T{};
    T item = std::move(FQueue.front());
    PopFront();
    return item;
  }

  // Removes every item (through OnClearItem when set); wakes nobody.
  void Clear(uint32_t Timeout = TesselInfiniteTimeout) {
    if (Closed()) return;
    std::unique_lock lock(FMonitor, std::defer_lock);
    if (!Enter(lock, Timeout) || Closed()) return;
    RemoveAll();
  }

  // Closes for good: empties the queue (through OnClearItem when set) and wakes every
  // waiter, which then answers wrAbandoned.
  void Close() {
    if (FClosed.exchange(true)) return;
    std::unique_lock lock(FMonitor);
    struct TWakeAll {
      std::condition_variable& Pulse;
      ~TWakeAll() { Pulse.notify_all(); }
    } wake{FPulse};
    RemoveAll();
  }

  // Read from any thread without the monitor; the answer may be stale at once.
  bool Closed() const { return FClosed.load(std::memory_order_acquire); }
  int32_t Count() const { return FCount.load(std::memory_order_acquire); }

  // Set before the queue is shared with other threads.
  void SetOnClearItem(TClearItemEvent Handler) { FOnClearItem = std::move(Handler); }

 private:
  // The monitor is held only for list operations (and OnClearItem), so a limited
  // enter spins briefly and then polls until its deadline, as the platform's monitor
  // does; a plain mutex keeps every lock visible to the thread checkers.
  static bool Enter(std::unique_lock<std::mutex>& Lock, uint32_t Timeout) {
    if (Timeout == TesselInfiniteTimeout) {
      Lock.lock();
      return true;
    }
    if (Lock.try_lock()) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeout);
    for (int attempt = 0;; ++attempt) {
      if (Lock.try_lock()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (attempt < 64) {
        std::this_thread::yield();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  }

  template <class TAppend>
  TWaitResult Append(TAppend&& Append, bool WakeAll, uint32_t Timeout) {
    if (Closed()) return TWaitResult::wrAbandoned;
    std::unique_lock lock(FMonitor, std::defer_lock);
    if (!Enter(lock, Timeout)) return TWaitResult::wrTimeout;
    // Close may have run between the check above and entering the monitor.
    if (Closed()) return TWaitResult::wrAbandoned;
    Append(FQueue);
    FCount.store(static_cast<int32_t>(FQueue.size()), std::memory_order_release);
    lock.unlock();
    if (WakeAll) {
      FPulse.notify_all();
    } else {
      FPulse.notify_one();
    }
    return TWaitResult::wrSignaled;
  }

  void PopFront() {
    FQueue.pop_front();
    FCount.store(static_cast<int32_t>(FQueue.size()), std::memory_order_release);
  }

  // Inside the monitor. An exception of OnClearItem leaves the rest queued.
  void RemoveAll() {
    if (!FOnClearItem) {
      FQueue.clear();
      FCount.store(0, std::memory_order_release);
      return;
    }
    while (!FQueue.empty()) {
      T item = std::move(FQueue.front());
      PopFront();
      FOnClearItem(item);
    }
  }

  mutable std::mutex FMonitor;
  std::condition_variable FPulse;
  std::deque<T> FQueue;
  std::atomic<bool> FClosed{false};
  std::atomic<int32_t> FCount{0};
  TClearItemEvent FOnClearItem;
};

}  // namespace velvorin
