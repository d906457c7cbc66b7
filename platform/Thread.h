#pragma once
// Threads, tasks and the hand-over of calls to the main thread.
//
// The program registers its main thread at entry (SetMainThread). Other threads
// hand work to it with Synchronize, which queues the call and waits; the main thread
// serves queued calls from its event loop (CheckSynchronize, woken through the hook
// set with SetWakeMainThread) and from every wait of its own: whenever the main
// thread waits for another thread it goes through WaitServing, so a worker that
// needs the main thread while the main thread waits for it cannot deadlock.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velvorin {

// Processors this process may run on (sched_getaffinity), at least 1.
int ProcessorCount();

// Main thread registry. Until a main thread is registered, Synchronize runs its
// call directly on the caller (nothing would serve the queue).
void SetMainThread();
bool IsMainThread();
bool HasMainThread();

// Called (from any thread) whenever a call is queued for the main thread, so the
// event loop can wake and call CheckSynchronize. Empty function removes the hook.
void SetWakeMainThread(std::function<void()> Wake);

// Runs fn on the main thread and waits for it; an exception fn throws is rethrown
// here. On the main thread fn runs directly.
void Synchronize(const std::function<void()>& Fn);

// Queues fn for the main thread without waiting (runs directly on the main thread).
// An exception fn throws is reported on stderr and dropped.
void Queue(std::function<void()> Fn);

// Main thread only: runs the queued hand-overs in order; true when any ran.
// Elsewhere does nothing and returns false.
bool CheckSynchronize();

// Wakes every WaitServing so it tests its condition again. Task completion does this
// already; call it after changing any other state a main-thread wait may test.
void NotifyWaiters();

// Waits until done() is true. On the main thread the queued hand-overs are served
// meanwhile. done is tested after every wake-up and at least every few milliseconds.
void WaitServing(const std::function<bool()>& Done);
// As WaitServing, for at most timeout; returns done().
bool WaitServingFor(const std::function<bool()>& Done, std::chrono::milliseconds Timeout);

template <class T>
void WaitServing(const std::future<T>& Future) {
  WaitServing([&Future] {
    return Future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

class TThreadPool;

enum class TTaskStatus { Created, Running, Completed, Exception };

// A unit of work run on a pool; shared by the pool and whoever waits for it.
class TTask {
 public:
  explicit TTask(std::function<void()> Work) : FWork(std::move(Work)) {}
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;

  TTaskStatus Status() const;
  bool Finished() const;
  // Waits for the task (serving hand-overs on the main thread) and rethrows the
  // exception the work threw.
  void Wait();
  // As Wait with a time limit; false when the task has not finished by then.
  bool WaitFor(std::chrono::milliseconds Timeout);

 private:
  friend class TThreadPool;
  void Execute();
  void RethrowIfFailed() const;

  std::function<void()> FWork;
  mutable std::mutex FLock;
  std::condition_variable FDone;
  TTaskStatus FStatus = TTaskStatus::Created;
  std::exception_ptr FError;
  TThreadPool* FPool = nullptr;
};

using TTaskHandle = std::shared_ptr<TTask>;

// A pool of worker threads. It keeps `workers` threads and adds one for every
// worker that blocks in TTask::Wait while work is queued, so tasks that wait for
// other tasks of the same pool do not starve it.
class TThreadPool {
 public:
  explicit TThreadPool(int Workers = ProcessorCount());
  // Runs the queued tasks to the end and joins the workers (serving hand-overs
  // when called on the main thread).
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  // The process-wide pool, sized from the processor count; never destroyed.
  static TThreadPool& Default();

  TTaskHandle Run(std::function<void()> Work);
  int WorkerCount() const { return FWorkerCount; }

  // A worker about to block on something other than a task or a hand-over calls
  // these around the wait, so queued work gets a thread meanwhile.
  void EnterBlocking();
  void LeaveBlocking();
  // The pool whose worker runs the calling thread; null elsewhere.
  static TThreadPool* Current();

 private:
  void WorkerLoop();
  void StartWorkerLocked();

  mutable std::mutex FLock;
  std::condition_variable FWork;
  std::deque<TTaskHandle> FQueue;
  std::vector<std::thread> FThreads;
  int FWorkerCount;
  int FIdle = 0;
  int FBlocked = 0;
  int FLive = 0;
  bool FStopping = false;
};

// Runs work on the default pool.
inline TTaskHandle RunTask(std::function<void()> Work) {
  return TThreadPool::Default().Run(std::move(Work));
}

}  // namespace velvorin
