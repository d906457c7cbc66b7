#pragma once
// The engine's own thread pool: one pool for the whole engine with as many workers
// as processors, created at start so loops never wait for threads to be created.
// Its parallel loop lets the calling thread take part, so a loop started from a
// worker (a nested loop) always makes progress even when every worker is busy.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velvorin {

class TTesselThreadPool {
 public:
  using TIterationProc = std::function<void(int64_t)>;

  // Minimum and maximum number of workers alike.
  explicit TTesselThreadPool(int WorkerCount);
  ~TTesselThreadPool();
  TTesselThreadPool(const TTesselThreadPool&) = delete;
  TTesselThreadPool& operator=(const TTesselThreadPool&) = delete;

  int WorkerCount() const { return static_cast<int>(FThreads.size()); }

  // Runs proc(i) for i = 0 .. count - 1 on the workers and the calling thread and
  // returns when all have finished. After the first exception no further iteration
  // starts; that exception is raised here once the running ones have finished.
  void ParallelFor(int64_t Count, const TIterationProc& Proc);

  // True on one of this pool's worker threads.
  bool IsWorkerThread() const;

 private:
  struct TJob;
  void WorkerLoop();
  static void RunIterations(TJob& Job);

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TJob>> FJobs;
  std::vector<std::thread> FThreads;
  bool FStopping = false;
};

// The engine pool, one worker per processor this process may run on.
TTesselThreadPool& TesselThreadPool();

}  // namespace velvorin
