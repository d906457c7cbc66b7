#pragma once
// The producer side of a painting tool's point pipe: the pointer handlers call it on
// the main thread to begin a stroke, add points and end it; each position becomes a
// point record in a blocking queue that the tool's processing thread empties. The
// stroke clock, the speed and the direction of the points are kept here for every
// painting tool. Main thread, except the queue.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>

#include "paintcore/PaintInput.h"
#include "services/Common.h"
#include "tessel/ThreadedQueue.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TPaintingToolPointKind : uint8_t { Start, PaintTo, Stop };

// The reference position and the last value of a speed or a direction.
struct TPaintingToolPointsCache {
  TPoint PreviousPos;
  float PreviousValue = 0;

  static TPaintingToolPointsCache Empty() { return {}; }
  static TPaintingToolPointsCache Create(int32_t X, int32_t Y) { return {TPoint{X, Y}, 0}; }
};

// The direction changes only after this many pixels of travel (strictly more).
inline constexpr double PaintingToolDirectionDistance = 7.0;

template <class T>
class TPaintingToolPoints {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  TPaintingToolPoints() = default;
  virtual ~TPaintingToolPoints() = default;
  TPaintingToolPoints(const TPaintingToolPoints&) = delete;
  TPaintingToolPoints& operator=(const TPaintingToolPoints&) = delete;

  // Points waiting for the processing thread.
  int32_t GetPointCount() const { return FPoints.Count(); }
  // Drops the queued points; a stroke whose Start the processing thread has already
  // taken gets a Stop at the first dropped point. Never waits: the main thread calls it.
  virtual void ClearStrokes() = 0;

  TTesselThreadedQueue<T>& Queue() { return FPoints; }
  // Tests replace the stroke clock.
  void SetClock(TClock Clock) { FClock = std::move(Clock); }

 protected:
  // A stroke opens: the speed timestamps start at 0; the clock runs on from where
  // the last stroke left it.
  void StartTimer() {
    FPreviousSpeedTimestamp = 0;
    if (FRunning) return;
    FRunning = true;
    FStartedAt = FClock();
  }
  void StopTimer() {
    if (!FRunning) return;
    FElapsedBefore += FClock() - FStartedAt;
    FRunning = false;
  }
  // Whole milliseconds spent inside strokes.
  int64_t ElapsedMilliseconds() const {
    auto elapsed = FElapsedBefore;
    if (FRunning) elapsed += FClock() - FStartedAt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  }
  uint32_t Timestamp() const { return static_cast<uint32_t>(ElapsedMilliseconds()); }

  void OpenCaches(int32_t X, int32_t Y) {
    FPreviousSpeed = TPaintingToolPointsCache::Create(X, Y);
    FPreviousDirection = TPaintingToolPointsCache::Create(X, Y);
  }

  bool IsDirectionDistanceReached(int32_t X, int32_t Y) const {
    const double dx = double(X) - FPreviousDirection.PreviousPos.X;
    const double dy = double(Y) - FPreviousDirection.PreviousPos.Y;
    return std::sqrt(dx * dx + dy * dy) > PaintingToolDirectionDistance;
  }

  // Degrees, changed only every 7 pixels of travel, kept along the axes.
  float CalculateDirection(int32_t X, int32_t Y);
  // Pixels per millisecond, smoothed with the last value and limited to 0 .. 1.
  float CalculateSpeed(int32_t X, int32_t Y);

  // The first queued point, taken without waiting; False when there is none or the
  // processing thread holds the queue at that moment.
  bool TakeFirst(T& Point) { return FPoints.Dequeue(Point, 0) == TWaitResult::wrSignaled; }

  TTesselThreadedQueue<T> FPoints;
  int64_t FPreviousSpeedTimestamp = 0;
  TPaintingToolPointsCache FPreviousSpeed;
  TPaintingToolPointsCache FPreviousDirection;

 private:
  TClock FClock = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::duration FElapsedBefore{};
  std::chrono::steady_clock::time_point FStartedAt{};
  bool FRunning = false;
};

template <class T>
float TPaintingToolPoints<T>::CalculateDirection(int32_t X, int32_t Y) {
  if (!IsDirectionDistanceReached(X, Y)) return FPreviousDirection.PreviousValue;
  float angle = FPreviousDirection.PreviousValue;
  if (CalcAngle(X - FPreviousDirection.PreviousPos.X, Y - FPreviousDirection.PreviousPos.Y, angle))
    FPreviousDirection = TPaintingToolPointsCache{TPoint{X, Y}, angle};
  return FPreviousDirection.PreviousValue;
}

template <class T>
float TPaintingToolPoints<T>::CalculateSpeed(int32_t X, int32_t Y) {
  const int64_t dt = ElapsedMilliseconds() - FPreviousSpeedTimestamp;
  if (dt <= 0) return FPreviousSpeed.PreviousValue;
  const double dx = double(X) - FPreviousSpeed.PreviousPos.X;
  const double dy = double(Y) - FPreviousSpeed.PreviousPos.Y;
  const double v = (std::sqrt(dx * dx + dy * dy) / double(dt) + FPreviousSpeed.PreviousValue) * 0.5;
  const float speed = std::clamp(static_cast<float>(v), 0.0f, 1.0f);
  FPreviousSpeed = TPaintingToolPointsCache{TPoint{X, Y}, speed};
  return speed;
}

}  // namespace velvorin
