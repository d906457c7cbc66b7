#include "tessel/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/Thread.h"

namespace velvorin {

namespace {

thread_local const TTesselThreadPool* GCurrentPool = nullptr;

}  // namespace

// One parallel loop. Iterations are handed out one at a time through Next; Done counts
// finished (or skipped) iterations, and the caller waits until it reaches Count.
struct TTesselThreadPool::TJob {
  TJob(int64_t Count, const TIterationProc& Proc) : Count(Count), Proc(Proc) {}

  const int64_t Count;
  const TIterationProc& Proc;
  std::atomic<int64_t> Next{0};
  std::atomic<bool> Failed{false};
  std::mutex Lock;
  std::condition_variable Finished;
  int64_t Done = 0;  // under Lock
  std::exception_ptr Error;  // under Lock

  bool Exhausted() const { return Next.load(std::memory_order_relaxed) >= Count; }
};

TTesselThreadPool::TTesselThreadPool(int WorkerCount) {
  const int count = std::max(1, WorkerCount);
  FThreads.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) FThreads.emplace_back([this] { WorkerLoop(); });
}

TTesselThreadPool::~TTesselThreadPool() {
  {
    std::lock_guard lock(FLock);
    FStopping = true;
  }
  FWake.notify_all();
  for (auto& t : FThreads) t.join();
}

bool TTesselThreadPool::IsWorkerThread() const { return GCurrentPool == this; }

void TTesselThreadPool::RunIterations(TJob& Job) {
  int64_t finished = 0;
  std::exception_ptr error;
  for (int64_t i; (i = Job.Next.fetch_add(1, std::memory_order_relaxed)) < Job.Count;) {
    ++finished;
    if (Job.Failed.load(std::memory_order_relaxed)) continue;
    try {
      Job.Proc(i);
    } catch (...) {
      if (!error) error = std::current_exception();
      Job.Failed.store(true, std::memory_order_relaxed);
    }
  }
  if (finished == 0) return;
  std::lock_guard lock(Job.Lock);
  if (error && !Job.Error) Job.Error = error;
  Job.Done += finished;
  if (Job.Done == Job.Count) Job.Finished.notify_all();
}

void TTesselThreadPool::WorkerLoop() {
  GCurrentPool = this;
  std::unique_lock lock(FLock);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
    if (FJobs.empty()) return;  // stopping and nothing left
    // The newest job first: a nested loop finishes before its outer loop needs it.
    std::shared_ptr<TJob> job = FJobs.back();
    if (job->Exhausted()) {
      FJobs.pop_back();
      continue;
    }
    lock.unlock();
    RunIterations(*job);
    lock.lock();
  }
}

void TTesselThreadPool::ParallelFor(int64_t Count, const TIterationProc& Proc) {
  if (Count <= 0) return;
  if (Count == 1) {
    Proc(0);
    return;
  }
  auto job = std::make_shared<TJob>(Count, Proc);
  {
    std::lock_guard lock(FLock);
    FJobs.push_back(job);
  }
  // The caller takes part: a loop of a few iterations needs as few helpers. Waking
  // every worker for it costs each a system call and a processor it has to wait for.
  const int64_t helpers = std::min<int64_t>(Count - 1, WorkerCount());
  if (helpers >= WorkerCount())
    FWake.notify_all();
  else
    for (int64_t i = 0; i < helpers; ++i) FWake.notify_one();
  RunIterations(*job);
  {
    std::lock_guard lock(FLock);
    const auto it = std::find(FJobs.begin(), FJobs.end(), job);
    if (it != FJobs.end()) FJobs.erase(it);
  }
  std::unique_lock lock(job->Lock);
  job->Finished.wait(lock, [&job] { return job->Done == job->Count; });
  if (job->Error) std::rethrow_exception(job->Error);
}

TTesselThreadPool& TesselThreadPool() {
  static TTesselThreadPool pool(ProcessorCount());
  return pool;
}

namespace {
// The pool exists before the first loop needs it.
[[maybe_unused]] TTesselThreadPool& GStartPool = TesselThreadPool();
}  // namespace

}  // namespace velvorin
