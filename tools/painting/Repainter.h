#pragma once
// While a stroke is painted on a processing thread, the paint engine reports every
// area it changes. The repainter collects them per mirror axis and, at the BrushFps
// rate, hands them to the document's image control on the main thread: each area is
// invalidated, then the union per axis is repainted. So the screen follows the stroke
// without one repaint per dab. With the areas it hands over the stroke's provisional
// tail (tools/painting/Tail.h), so the view shows the stroke up to the pen.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "paintcore/Types.h"
#include "platform/SpinLock.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Types.h"
#include "tools/painting/Tail.h"

namespace velvorin {

class TDocumentData;
class TTesselCustomImage;

// The areas of mirror axes 1 to 4.
class TPaintingToolRepainterRects {
 public:
  static constexpr int AxisCount = 4;
  TPaintingToolRepainterRects();

  std::vector<TRect>& GetRects(int Axis) { return FRects[size_t(Axis - 1)]; }
  const std::vector<TRect>& GetRects(int Axis) const { return FRects[size_t(Axis - 1)]; }
  void Add(int Axis, const TRect& Area) { GetRects(Axis).push_back(Area); }
  void Clear();
  bool Empty() const;
  // The union of the axis' areas; empty when it has none.
  TRect GetMerged(int Axis) const;

 private:
  std::array<std::vector<TRect>, AxisCount> FRects;
};

// A thread that, while enabled, calls OnTimer when woken: at once when the previous tick
// began an interval ago or longer, else when it did. So the main thread gets at most one
// tick per interval, the first area of a stroke shows without waiting out an interval,
// and a slow tick does not stretch the next interval.
class TPaintingToolRepainterTimer {
 public:
  using TOnTimer = std::function<void()>;
  ~TPaintingToolRepainterTimer() { SetEnabled(false); }

  bool Enabled() const { return FEnabled; }
  // Disabling waits for the thread to end.
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  // Takes effect at the next enabling.
  void SetInterval(uint32_t Value) { FInterval = Value; }
  void SetOnTimer(TOnTimer Value) { FOnTimer = std::move(Value); }
  // Something waits to be shown: tick as soon as the interval allows.
  void Wake();

 private:
  void Run(uint32_t Interval);

  std::thread FThread;
  bool FEnabled = false;
  uint32_t FInterval = 1000;
  TOnTimer FOnTimer;
  std::mutex FLock;
  std::condition_variable FWake;
  bool FTerminated = false;
  bool FWoken = false;
  // Set when the timer thread left its loop; the main thread waits for it serving hand-overs.
  std::atomic<bool> FFinished{true};
};

// The repaint interval for a BrushFps value: 1000 / fps rounded, the rate held to
// 1 .. 120 frames per second (0 would divide by zero, and a tick every millisecond
// only costs main-thread time).
uint32_t PaintingToolRepaintInterval(int32_t BrushFps);

class TPaintingToolRepainter {
 public:
  // Called on the main thread after each hand-over with what it repainted and how long
  // the main thread spent on it.
  using TOnRepainted =
      std::function<void(const TPaintingToolRepainterRects& Rects, std::chrono::steady_clock::duration MainThread)>;

  explicit TPaintingToolRepainter(std::shared_ptr<IPreferences> Preferences);
  ~TPaintingToolRepainter();

  // Processing thread: a stroke on Document begins; the timer runs until Stop.
  void Start(TDocumentData* Document);
  // Processing thread (the paint engine's repaint callback).
  void RepaintDocument(TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area);
  // Processing thread: the stroke's provisional tail, shown from the next hand-over
  // until another replaces it; an empty one takes it away.
  void ShowTail(TPaintingToolTail Tail);
  // Processing thread: stops the timer and hands over what is left; the tail goes in
  // that same hand-over, so the stroke's last dabs replace it on one screen update.
  void Stop();

  uint32_t Interval() const { return FTimer.Interval(); }
  void SetOnRepainted(TOnRepainted Value) { FOnRepainted = std::move(Value); }
  // The image control a stroke on Document repaints; the document's own viewer unless
  // a test or a benchmark names another.
  void SetViewer(TTesselCustomImage* Value) { FViewerOverride = Value; }

 private:
  void OnTimer();
  // Main thread.
  void ShowTailOn(TTesselCustomImage* Viewer, TPaintingToolTail Tail);

  TPaintingToolRepainterTimer FTimer;
  std::atomic<TDocumentData*> FDocument{nullptr};
  std::atomic<TTesselCustomImage*> FDocumentViewer{nullptr};
  TTesselCustomImage* FViewerOverride = nullptr;
  TPaintingToolRepainterRects FRects;
  TSpinLock FRectsLock;
  bool FRectsChanged = false;
  // The tail waiting for the next hand-over, under FRectsLock.
  TPaintingToolTail FTail;
  bool FTailChanged = false;
  // The last tail given to ShowTail (processing thread).
  TPaintingToolTail FPublishedTail;
  // The overlay showing the tail (main thread).
  TPaintingToolTailOverlay* FTailOverlay = nullptr;
  std::shared_ptr<IPreferences> FPreferences;
  TOnRepainted FOnRepainted;
};

}  // namespace velvorin
