/*
 * Collects the repaint areas and the tail that a stroke reports and hands them to the document
 * viewer in batches. RepaintDocument and ShowTail store them under FRectsLock and wake the timer
 * thread on the first change since the last batch. Each tick runs OnTimer, which takes the batch
 * and, through Synchronize, invalidates, repaints and shows the tail on the viewer. Start binds
 * the viewer and starts the timer; Stop stops it, flushes a last batch and unbinds. The tick
 * period comes from the brush-fps preference.
 */
#include "tools/painting/Repainter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "document/DocumentData.h"
#include "platform/Thread.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Layers.h"
#include "tessel/display/Image.h"
#include "tools/Overlay.h"

namespace velvorin {

// Space for 1000 areas per axis is reserved up front, so adding areas during a stroke seldom
// reallocates.
TPaintingToolRepainterRects::TPaintingToolRepainterRects() {
  for (auto& rects : FRects) rects.reserve(1000);
}

void TPaintingToolRepainterRects::Clear() {
  for (auto& rects : FRects) rects.clear();
}

// True only when the list of every axis is empty.
bool TPaintingToolRepainterRects::Empty() const {
  return std::all_of(FRects.begin(), FRects.end(), [](const auto& R) { return R.empty(); });
}

TRect TPaintingToolRepainterRects::GetMerged(int Axis) const {
  TRect merged;
  for (const TRect& r : GetRects(Axis)) merged = UnionToolRect(merged, r);
  return merged;
}

void TPaintingToolRepainterTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (Value) {
    {
      std::lock_guard lock(FLock);
      // Reset under the lock before the thread starts, so a termination or wake left over from the
      // last run neither ends the new thread nor fires it at once.
      FTerminated = false;
      FWoken = false;
    }
    FFinished = false;
    // The interval is read once here, so a later change to it counts only from the next enable.
    FThread = std::thread([this, interval = FInterval] {
      Run(interval);
      // Setting FFinished and then notifying lets the WaitServing below return.
      FFinished = true;
      NotifyWaiters();
    });
    return;
  }
  {
    std::lock_guard lock(FLock);
    FTerminated = true;
  }
  FWake.notify_all();
  // The tick may be handing a repaint to the main thread: a plain join from the main
  // thread would wait for a thread that waits for it.
  WaitServing([this] { return FFinished.load(); });
  if (FThread.joinable()) FThread.join();
}

void TPaintingToolRepainterTimer::Wake() {
  {
    std::lock_guard lock(FLock);
    if (FWoken) return;
    FWoken = true;
  }
  FWake.notify_all();
}

void TPaintingToolRepainterTimer::Run(uint32_t Interval) {
  // A zero interval is raised to 1 ms so the loop can never tick without pause.
  const auto period = std::chrono::milliseconds(std::max<uint32_t>(Interval, 1));
  auto earliest = std::chrono::steady_clock::now();
  std::unique_lock lock(FLock);
  for (;;) {
    // Sleeps until a Wake or termination; Wake sets FWoken only once per tick, so repeated calls
    // in between cost nothing.
    FWake.wait(lock, [this] { return FTerminated || FWoken; });
    // Holds the tick back until one period has passed since the last tick began, and only
    // termination ends this wait early: with 33 ms, a wake 10 ms after a tick waits another 23 ms.
    if (FWake.wait_until(lock, earliest, [this] { return FTerminated; })) return;
    // Cleared under the lock before the callback, so a Wake during the callback schedules the next
    // tick.
    FWoken = false;
    const auto began = std::chrono::steady_clock::now();
    // Unlocked around the callback so that Wake and SetEnabled can take the lock meanwhile.
    lock.unlock();
    if (FOnTimer) FOnTimer();
    lock.lock();
    // Counted from when the tick began, so a callback slower than the period is followed by the
    // next tick as soon as a wake arrives.
    earliest = began + period;
  }
}

uint32_t PaintingToolRepaintInterval(int32_t BrushFps) {
  // Clamped to 1 .. 120 frames per second and then rounded: 30 gives 33 ms, 120 gives 8 ms, and 0
  // or less counts as 1 and gives 1000 ms.
  const int32_t fps = std::clamp(BrushFps, 1, 120);
  return static_cast<uint32_t>(std::nearbyint(1000.0 / fps));
}

TPaintingToolRepainter::TPaintingToolRepainter(std::shared_ptr<IPreferences> Preferences)
    : FPreferences(std::move(Preferences)) {
  // Without a preferences service 30 frames per second, that is 33 ms, are used.
  FTimer.SetInterval(PaintingToolRepaintInterval(
      FPreferences ? FPreferences->GetValueAs<int32_t>(TPreferencesEntry::BrushFps, 30) : 30));
  FTimer.SetOnTimer([this] { OnTimer(); });
}

TPaintingToolRepainter::~TPaintingToolRepainter() { Stop(); }

void TPaintingToolRepainter::Start(TDocumentData* Document) {
  // A viewer override wins over the document's viewer; with neither, the viewer stays null and
  // RepaintDocument and ShowTail do nothing until the next Start.
  TTesselCustomImage* viewer = FViewerOverride;
  if (!viewer && Document && Document->Data()) viewer = Document->Data()->Layers()->ImageViewer();
  {
    std::lock_guard lock(FRectsLock);
    // Whatever a previous stroke left is dropped before the timer runs.
    FRects.Clear();
    FRectsChanged = false;
    FTail = {};
    FTailChanged = false;
  }
  FPublishedTail = {};
  FDocument = Document;
  FDocumentViewer = viewer;
  FTimer.SetEnabled(true);
}

void TPaintingToolRepainter::RepaintDocument(TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) {
  if (!FDocumentViewer.load() || Area.IsEmpty()) return;
  // The whole-stroke areas are repainted with the first axis.
  const int axis = Axis == PaintCoreNoAxis ? 1 : Axis;
  // Axes outside 1 .. AxisCount are dropped without notice.
  if (axis < 1 || axis > TPaintingToolRepainterRects::AxisCount) return;
  bool first = false;
  {
    std::lock_guard lock(FRectsLock);
    FRects.Add(axis, Area);
    first = !FRectsChanged;
    FRectsChanged = true;
  }
  // The first area since the last hand-over wakes the timer; the rest go with it.
  if (first) FTimer.Wake();
}

void TPaintingToolRepainter::ShowTail(TPaintingToolTail Tail) {
  // A tail equal to the last one passed is skipped; FPublishedTail is read and written outside the
  // lock.
  if (!FDocumentViewer.load() || Tail == FPublishedTail) return;
  FPublishedTail = Tail;
  bool first = false;
  {
    std::lock_guard lock(FRectsLock);
    // The tail wakes the timer only when neither areas nor a tail are already waiting for a tick.
    first = !FRectsChanged && !FTailChanged;
    FTail = std::move(Tail);
    FTailChanged = true;
  }
  if (first) FTimer.Wake();
}

void TPaintingToolRepainter::Stop() {
  // The timer is stopped first, so OnTimer below is the last tick; it flushes the areas still
  // waiting together with the empty tail that ShowTail queues whenever a non-empty tail was last
  // shown, and that empty tail frees the overlay.
  FTimer.SetEnabled(false);
  ShowTail({});
  OnTimer();
  {
    std::lock_guard lock(FRectsLock);
    FRects.Clear();
    FRectsChanged = false;
    FTail = {};
    FTailChanged = false;
  }
  FPublishedTail = {};
  FDocument = nullptr;
  FDocumentViewer = nullptr;
}

void TPaintingToolRepainter::OnTimer() {
  TTesselCustomImage* viewer = FDocumentViewer.load();
  if (!viewer) return;
  TPaintingToolRepainterRects copy;
  std::optional<TPaintingToolTail> tail;
  {
    std::lock_guard lock(FRectsLock);
    // Nothing has changed since the last tick, so there is no hand-over to the main thread.
    if (!FRectsChanged && !FTailChanged) return;
    // Copied under the lock so that areas can keep being added to FRects while this batch is
    // painted.
    if (FRectsChanged) copy = FRects;
    FRects.Clear();
    FRectsChanged = false;
    if (FTailChanged) tail = std::move(FTail);
    FTailChanged = false;
  }
  Synchronize([&] {
    const auto start = std::chrono::steady_clock::now();
    // Every area is invalidated first, and then each axis is repainted once with the merged
    // rectangle of its areas rather than once per area.
    for (int axis = 1; axis <= TPaintingToolRepainterRects::AxisCount; ++axis)
      for (const TRect& r : copy.GetRects(axis)) viewer->Invalidate(r);
    for (int axis = 1; axis <= TPaintingToolRepainterRects::AxisCount; ++axis) {
      const TRect merged = copy.GetMerged(axis);
      if (!merged.IsEmpty()) viewer->Repaint(merged, TTesselImageCoordinates::Image);
    }
    // The tail goes to the viewer only when it changed since the last tick.
    if (tail) ShowTailOn(viewer, std::move(*tail));
    // Receives the batch and the time spent on the main thread.
    if (FOnRepainted) FOnRepainted(copy, std::chrono::steady_clock::now() - start);
  });
}

void TPaintingToolRepainter::ShowTailOn(TTesselCustomImage* Viewer, TPaintingToolTail Tail) {
  // An empty tail empties and frees the overlay; the next non-empty tail inserts a new one.
  if (Tail.Empty()) {
    if (TPaintingToolTailOverlay* overlay = FTailOverlay) {
      FTailOverlay = nullptr;
      overlay->Show({});
      overlay->Free();
    }
    return;
  }
  // A viewer without an overlay collection shows no tail.
  if (!FTailOverlay && Viewer->Overlays()) {
    // First in the collection: the tool's own marks (outline, crosshair) stay on top.
    FTailOverlay =
        dynamic_cast<TPaintingToolTailOverlay*>(Viewer->Overlays()->Insert(0, &OverlayClass<TPaintingToolTailOverlay>));
    // If the collection frees the overlay itself, this nulls the field, so the next tail inserts a
    // new overlay instead of reaching the freed one.
    if (FTailOverlay) FTailOverlay->SetOnDestroy([this](TTesselPersistent*) { FTailOverlay = nullptr; });
  }
  if (FTailOverlay) FTailOverlay->Show(std::move(Tail));
}

}  // namespace velvorin
