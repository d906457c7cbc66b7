#pragma once
// The consumer side of a painting tool's point pipe: one processing thread for as long
// as the tool exists, taking the points out of the queue in order and handing each to
// the tool's ProcessPoint. The stroke hand-overs run on that thread: OnStartPoint before
// a Start point, OnStopPoint after a Stop point, on every path (also when the point's
// painting failed), so the tool's painting state and the blocked user interface are
// always given back.
#include <exception>
#include <functional>
#include <thread>

#include "services/Log.h"
#include "tessel/display/Event.h"
#include "tools/painting/Points.h"

namespace velvorin {

template <class T>
class TPaintingToolPointsProcessor {
 public:
  using THandOver = std::function<void()>;

  explicit TPaintingToolPointsProcessor(TPaintingToolPoints<T>& Points) : FPoints(Points) {}
  // Derived processors call StopProcessing first, before their own members go.
  virtual ~TPaintingToolPointsProcessor() { StopProcessing(); }
  TPaintingToolPointsProcessor(const TPaintingToolPointsProcessor&) = delete;
  TPaintingToolPointsProcessor& operator=(const TPaintingToolPointsProcessor&) = delete;

  // Main thread: drops the queued points (ClearStrokes of the producer).
  void Cancel() { FPoints.ClearStrokes(); }
  // Set before the first stroke; they run on the processing thread.
  void SetOnStartPoint(THandOver Value) { FOnStartPoint = std::move(Value); }
  void SetOnStopPoint(THandOver Value) { FOnStopPoint = std::move(Value); }

 protected:
  // The processing thread; a failure is logged by the caller.
  virtual void ProcessPoint(T& Point) = 0;
  virtual void LogFailure(const std::exception& E) = 0;

  // The last act of a derived constructor: the thread may call ProcessPoint at once.
  void StartProcessing() {
    FThread = std::thread([this] {
      T point;
      while (FPoints.Queue().Dequeue(point) == TWaitResult::wrSignaled) ProcessPoint(point);
      FProcessingThreadStopped.SetEvent();
    });
  }
  // Closes the queue and waits for the thread; the main thread keeps serving the
  // hand-overs of the thread meanwhile, so a stroke handing over cannot dead-lock it.
  void StopProcessing() {
    if (!FThread.joinable()) return;
    FPoints.Queue().Close();
    FProcessingThreadStopped.WaitFor(TesselInfiniteTimeout);
    FThread.join();
  }

  // Runs Paint for a point of Kind between the hand-overs; failures are logged, the
  // stop hand-over runs on every path.
  template <class F>
  void Dispatch(TPaintingToolPointKind Kind, F&& Paint) {
    try {
      if (Kind == TPaintingToolPointKind::Start && FOnStartPoint) FOnStartPoint();
      Paint();
    } catch (const std::exception& e) {
      LogFailure(e);
    }
    if (Kind != TPaintingToolPointKind::Stop || !FOnStopPoint) return;
    try {
      FOnStopPoint();
    } catch (const std::exception& e) {
      LogFailure(e);
    }
  }

  TPaintingToolPoints<T>& FPoints;

 private:
  TTesselEvent FProcessingThreadStopped{TTesselEventWaitMode::SynchronizeDelayed};
  std::thread FThread;
  THandOver FOnStartPoint;
  THandOver FOnStopPoint;
};

}  // namespace velvorin
