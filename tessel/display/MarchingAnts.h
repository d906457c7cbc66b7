#pragma once
// The selection outline of an image control: the boundary of the document's selection
// mask traced into segments on a worker thread, scaled to the view, and drawn as a
// black-and-white stripe pattern that moves one step every 200 ms.
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tessel/Bitmap.h"
#include "tessel/Overlays.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Transformation.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselCustomImage;
class TTesselSelectionOverlay;

// One boundary segment between selected and unselected pixels, in pixel-corner
// coordinates of the mask; horizontal or vertical.
struct TBoundSeg {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool open = false;
  bool visited = false;
  friend bool operator==(const TBoundSeg&, const TBoundSeg&) = default;
};

// Every boundary of the mask's pixels above Threshold (an 8-bit value; widened for
// Gray16 masks), including the mask's border.
std::vector<TBoundSeg> TraceMaskOutline(TTesselBitmap& Mask, uint8_t Threshold);

struct TTesselMarchingAntsPoint {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// White (true) or black pixel of the stripe pattern at offsets (cx, cy) in phase k.
bool MarchingAntWhite(int32_t Cx, int32_t Cy, int32_t K);

class TTesselMarchingAnts : public TTesselThreadPersistent {
 public:
  static constexpr int TimerInterval = 200;

  // Adds the selection overlay to Owner's overlays.
  explicit TTesselMarchingAnts(TTesselCustomImage* Owner);
  // Joins the tracer, stops the timer and frees the overlay.
  ~TTesselMarchingAnts() override;

  // The selection mask changed (any thread).
  void MaskChanged();
  void ScaleChanged();
  // Starts tracing when the outline is stale (main thread).
  void Rebuild();
  // Draws the outline into the owner's buffer, limited to ClippingRect (main thread).
  void DrawMarchingAnts(const TRect& ClippingRect);
  // One animation step (the timer's handler).
  void TimerProc();
  // Waits for a running tracer (serving hand-overs on the main thread); false when it
  // did not end in time.
  bool WaitForThread();

  TTesselCustomImage* Owner() const { return FOwner; }
  bool MarchingAntsEnabled() const { return FDrawMarchingAnts.load(); }
  void SetMarchingAntsEnabled(bool Value) { FDrawMarchingAnts = Value; }
  TTesselAffineReverseTransformation* Transformation() const { return FTransformation; }
  void SetTransformation(TTesselAffineReverseTransformation* Value) { FTransformation = Value; }
  TTesselSelectionOverlay* Overlay() const { return FOverlay; }
  bool Visible() const { return FVisible.load(); }
  void SetVisible(bool Value) { FVisible = Value; }
  bool ResetVisibility() const { return FResetVisibility.load(); }
  void SetResetVisibility(bool Value) { FResetVisibility = Value; }
  int32_t Phase() const { return FMarchingAntIndex; }
  QTimer* Timer() const { return FTimer.get(); }
  bool SegmentsValid() const { return FSegmentsValid.load(); }
  bool PointsValid() const { return FPointsValid.load(); }
  int32_t SegmentCount() const;
  bool ThreadRunning() const { return FThreadRunning.load(); }

 private:
  void DrawAnts(TRect& Bounds, const TRect& Clip);
  void Trace(TTesselTileManager* Mask, uint64_t Generation, float Scale);
  void UpdatePoints(float Scale);
  bool SelectionBusy() const;
  void JoinThread();

  std::unique_ptr<QTimer> FTimer;
  std::atomic<bool> FDrawMarchingAnts{true};
  std::vector<TBoundSeg> FSegments;              // guarded by FPointsLock
  std::vector<TTesselMarchingAntsPoint> FPoints;  // guarded by FPointsLock
  mutable std::mutex FPointsLock;
  std::atomic<bool> FSegmentsValid{false};
  std::atomic<bool> FPointsValid{false};
  std::atomic<uint64_t> FGeneration{0};  // raised by every mask change
  TTesselCustomImage* FOwner;
  int32_t FMarchingAntUpdateCount = 0;
  int32_t FMarchingAntIndex = 0;
  TTesselSelectionOverlay* FOverlay = nullptr;
  TTesselAffineReverseTransformation* FTransformation = nullptr;
  std::thread FThread;
  std::atomic<bool> FThreadRunning{false};
  std::atomic<bool> FVisible{true};
  std::atomic<bool> FResetVisibility{false};
  std::atomic<bool> FTimerValid{false};
};

// The overlay through which the control's overlay drawing reaches the ants.
class TTesselSelectionOverlay : public TTesselCustomOverlay {
 public:
  using TTesselCustomOverlay::TTesselCustomOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TTesselSelectionOverlay>; }
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
};

}  // namespace velvorin
