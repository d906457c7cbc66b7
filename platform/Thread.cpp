/*
 * Hands calls to the main thread and runs tasks on worker pools. Synchronize and Queue push
 * hand-overs into one process-wide queue, which the main thread drains in CheckSynchronize, called
 * from its event loop and inside WaitServingFor. A generation counter under the same mutex lets
 * any state change wake those waits. TThreadPool starts workers on demand and counts workers
 * blocked in waits, so queued tasks still get a thread.
 */
#include "platform/Thread.h"

#include <sched.h>

#include <atomic>
#include <cstdio>

namespace velvorin {

namespace {

// A call handed to the main thread.
struct THandOver {
  std::function<void()> Fn;
  std::shared_ptr<std::promise<void>> Result;  // null for queued (fire-and-forget) calls
};

struct TMainThreadState {
  std::atomic<std::thread::id> MainThread{};
  std::mutex Lock;
  std::condition_variable Changed;  // a hand-over was queued or a waited-for state changed
  std::deque<THandOver> Pending;
  // Raised by every enqueue and by NotifyWaiters. A wait compares it with the value seen before
  // sleeping, so a change between its test and its sleep is not missed.
  uint64_t Generation = 0;
  std::function<void()> Wake;
};

TMainThreadState& State() {
  // Never destroyed: workers may still hand over while the process exits.
  static TMainThreadState* state = new TMainThreadState();
  return *state;
}

// The pool whose worker runs on this thread, if any.
thread_local TThreadPool* CurrentPool = nullptr;

constexpr auto PollInterval = std::chrono::milliseconds(10);

// The hook is copied under the lock and called after the lock is released, so a hook that takes
// this lock itself cannot deadlock (std::mutex is not recursive).
void Enqueue(THandOver Item) {
  auto& s = State();
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Pending.push_back(std::move(Item));
    ++s.Generation;
    wake = s.Wake;
  }
  s.Changed.notify_all();
  if (wake) wake();
}

void ReportDropped(const char* What) {
  std::fprintf(stderr, "Queued main-thread call failed: %s\n", What);
}

}  // namespace

int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

void SetMainThread() { State().MainThread.store(std::this_thread::get_id()); }

bool IsMainThread() { return State().MainThread.load() == std::this_thread::get_id(); }

bool HasMainThread() { return State().MainThread.load() != std::thread::id(); }

void SetWakeMainThread(std::function<void()> Wake) {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.Lock);
  s.Wake = std::move(Wake);
}

void Synchronize(const std::function<void()>& Fn) {
  if (!HasMainThread() || IsMainThread()) {
    Fn();
    return;
  }
  auto result = std::make_shared<std::promise<void>>();
  std::future<void> done = result->get_future();
  Enqueue(THandOver{Fn, result});
  // A pool worker counts itself as blocked while it waits, so the pool may start another worker
  // for its queued tasks.
  TThreadPool* pool = CurrentPool;
  if (pool) pool->EnterBlocking();
  done.wait();
  if (pool) pool->LeaveBlocking();
  done.get();  // rethrows what fn threw
}

void Queue(std::function<void()> Fn) {
  if (!HasMainThread() || IsMainThread()) {
    try {
      Fn();
    } catch (const std::exception& e) {
      ReportDropped(e.what());
    } catch (...) {
      ReportDropped("unknown exception");
    }
    return;
  }
  Enqueue(THandOver{std::move(Fn), nullptr});
}

bool CheckSynchronize() {
  if (!IsMainThread()) return false;
  auto& s = State();
  bool any = false;
  // One at a time, so a hand-over that waits (and serves again) keeps the order.
  for (;;) {
    THandOver item;
    {
      std::lock_guard<std::mutex> guard(s.Lock);
      if (s.Pending.empty()) break;
      item = std::move(s.Pending.front());
      s.Pending.pop_front();
    }
    any = true;
    try {
      item.Fn();
      if (item.Result) item.Result->set_value();
    } catch (const std::exception& e) {
      if (item.Result)
        item.Result->set_exception(std::current_exception());
      else
        ReportDropped(e.what());
    } catch (...) {
      if (item.Result)
        item.Result->set_exception(std::current_exception());
      else
        ReportDropped("unknown exception");
    }
  }
  return any;
}

void NotifyWaiters() {
  auto& s = State();
  {
    std::lock_guard<std::mutex> guard(s.Lock);
    ++s.Generation;
  }
  s.Changed.notify_all();
}

bool WaitServingFor(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  auto& s = State();
  const bool main = IsMainThread();
  for (;;) {
    if (main) CheckSynchronize();
    if (Done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::unique_lock<std::mutex> lock(s.Lock);
    // Pending hand-overs are served at once instead of sleeping. Each sleep lasts at most
    // PollInterval, so with Timeout 25 ms the slices are at most 10, 10 and 5 ms. Other threads
    // ignore the queue and wake only on a Generation change or the end of a slice.
    if (main && !s.Pending.empty()) continue;
    const uint64_t seen = s.Generation;
    const auto until = std::min(deadline, now + PollInterval);
    s.Changed.wait_until(lock, until, [&] {
      return s.Generation != seen || (main && !s.Pending.empty());
    });
  }
}

void WaitServing(const std::function<bool()>& Done) {
  while (!WaitServingFor(Done, std::chrono::hours(24))) {
  }
}

// --- TTask ---

TTaskStatus TTask::Status() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FStatus;
}

bool TTask::Finished() const {
  const TTaskStatus status = Status();
  return status == TTaskStatus::Completed || status == TTaskStatus::Exception;
}

void TTask::RethrowIfFailed() const {
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> guard(FLock);
    error = FError;
  }
  if (error) std::rethrow_exception(error);
}

void TTask::Wait() {
  while (!WaitFor(std::chrono::hours(24))) {
  }
}

bool TTask::WaitFor(std::chrono::milliseconds Timeout) {
  // The main thread waits through WaitServingFor so it keeps serving, and Execute's NotifyWaiters
  // wakes it. Other threads sleep on FDone, inside EnterBlocking and LeaveBlocking when they are
  // pool workers. A timeout returns false without rethrowing.
  if (IsMainThread()) {
    if (!WaitServingFor([this] { return Finished(); }, Timeout)) return false;
  } else {
    TThreadPool* pool = CurrentPool;
    if (pool) pool->EnterBlocking();
    bool finished;
    {
      std::unique_lock<std::mutex> lock(FLock);
      finished = FDone.wait_for(lock, Timeout, [this] {
        return FStatus == TTaskStatus::Completed || FStatus == TTaskStatus::Exception;
      });
    }
    if (pool) pool->LeaveBlocking();
    if (!finished) return false;
  }
  RethrowIfFailed();
  return true;
}

void TTask::Execute() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FStatus = TTaskStatus::Running;
  }
  std::exception_ptr error;
  try {
    FWork();
  } catch (...) {
    error = std::current_exception();
  }
  FWork = nullptr;  // release captured state before waiters resume
  {
    std::lock_guard<std::mutex> guard(FLock);
    FError = error;
    FStatus = error ? TTaskStatus::Exception : TTaskStatus::Completed;
  }
  FDone.notify_all();
  // Both notifications are needed. FDone wakes waits off the main thread; NotifyWaiters wakes
  // main-thread waits, which do not watch FDone.
  NotifyWaiters();
}

// --- TThreadPool ---

TThreadPool::TThreadPool(int Workers) : FWorkerCount(Workers < 1 ? 1 : Workers) {}

TThreadPool::~TThreadPool() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FStopping = true;
  }
  FWork.notify_all();
  // Workers leave only once the queue is empty, so queued tasks still run. On the main thread the
  // wait serves hand-overs until every worker has left, so a task calling Synchronize cannot block
  // the joins.
  if (IsMainThread()) {
    WaitServing([this] {
      std::lock_guard<std::mutex> guard(FLock);
      return FLive == 0;
    });
  }
  // Blocked tasks may still start workers while we join: take the list in rounds.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> guard(FLock);
      threads.swap(FThreads);
    }
    if (threads.empty()) break;
    for (auto& t : threads) t.join();
  }
}

TThreadPool* TThreadPool::Current() { return CurrentPool; }

TThreadPool& TThreadPool::Default() {
  static TThreadPool* pool = new TThreadPool(ProcessorCount());
  return *pool;
}

// Caller holds FLock. FLive counts the thread before it starts, so the next Run or EnterBlocking
// already sees it.
void TThreadPool::StartWorkerLocked() {
  ++FLive;
  FThreads.emplace_back([this] { WorkerLoop(); });
}

TTaskHandle TThreadPool::Run(std::function<void()> Work) {
  auto task = std::make_shared<TTask>(std::move(Work));
  task->FPool = this;
  {
    std::lock_guard<std::mutex> guard(FLock);
    // Example: with FWorkerCount 4, FLive 2, FIdle 0 and FBlocked 0, one queued task exceeds the
    // idle count and 2 < 4, so a third worker starts. With one idle worker, a single task starts
    // none.
    FQueue.push_back(task);
    // Workers start on demand, up to the pool size plus those blocked in waits.
    if (FQueue.size() > static_cast<size_t>(FIdle) && FLive < FWorkerCount + FBlocked)
      StartWorkerLocked();
  }
  FWork.notify_one();
  return task;
}

void TThreadPool::EnterBlocking() {
  std::lock_guard<std::mutex> guard(FLock);
  ++FBlocked;
  // The cap rises first, so a worker may start at once for tasks already queued.
  if (FQueue.size() > static_cast<size_t>(FIdle) && FLive < FWorkerCount + FBlocked)
    StartWorkerLocked();
}

void TThreadPool::LeaveBlocking() {
  std::lock_guard<std::mutex> guard(FLock);
  // Extra workers are not stopped here; they stay live until the pool stops, and Run starts no new
  // worker while FLive is at or above the cap.
  --FBlocked;
}

void TThreadPool::WorkerLoop() {
  CurrentPool = this;
  for (;;) {
    TTaskHandle task;
    {
      std::unique_lock<std::mutex> lock(FLock);
      ++FIdle;
      FWork.wait(lock, [this] { return FStopping || !FQueue.empty(); });
      --FIdle;
      if (FQueue.empty()) {  // stopping and nothing left
        --FLive;
        break;
      }
      task = std::move(FQueue.front());
      FQueue.pop_front();
    }
    task->Execute();
  }
  CurrentPool = nullptr;
  // Wakes the destructor's main-thread wait so it tests FLive again.
  NotifyWaiters();
}

}  // namespace velvorin
