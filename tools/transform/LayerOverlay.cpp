/*
 * Draws the layer transform's frame and keeps the canvas up to date while the frame changes. Each
 * Repaint or Invalidate joins the previous frame rect with the current one. It then re-renders and
 * repaints at once, or, with LimitFPS and a running repainter, queues the area. The repainter's
 * QTimer takes queued areas under a spin lock and flushes them on the main thread once per tick.
 * The overlay turns the layer's own transformation on in SetLayer and off in its destructor.
 */
#include "tools/transform/LayerOverlay.h"

#include <cmath>

#include "platform/Thread.h"
#include "tessel/display/Image.h"
#include "tools/Overlay.h"

namespace velvorin {

namespace {

// Re-renders the image area under the view rectangle A, then repaints A grown by
// 2 x HandleSize; nothing is re-rendered unless Invalidate.
void InvalidateAndRepaint(TTesselCustomImage& Image, const TRect& A, int32_t HandleSize, bool Invalidate) {
  // Only the invalidate case re-renders; the view rect is converted to image coordinates first,
  // while the repaint below stays in viewport coordinates.
  if (Invalidate) {
    TRect imageRect = A;
    Image.ViewportToImage(imageRect);
    Image.Invalidate(imageRect);
  }
  // Grown by twice the handle size so handles drawn outside the frame rect are repainted too, e.g.
  // an inflation of 10 for handle size 5.
  Image.Repaint(InflateToolRect(A, 2 * HandleSize), TTesselImageCoordinates::Viewport);
}

}  // namespace

// --- repainter ---

TLayerTransformToolOverlayRepainter::TLayerTransformToolOverlayRepainter() : FTimer(std::make_unique<QTimer>()) {
  // 33 ms gives about 30 ticks a second until SetFps changes it.
  FTimer->setInterval(33);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { OnTimer(); });
}

TLayerTransformToolOverlayRepainter::~TLayerTransformToolOverlayRepainter() { Stop(); }

// Clears areas left from an earlier run before the timer starts; setting FImage is what makes
// Running true.
void TLayerTransformToolOverlayRepainter::Start(TTesselCustomImage* Image, int32_t HandleSize) {
  FImage = Image;
  FHandleSize = HandleSize;
  {
    std::lock_guard lock(FAreasLock);
    FAreas.clear();
    FAreasChanged = false;
  }
  FTimer->start();
}

// The final OnTimer flushes queued areas while FImage is still set; clearing FImage afterwards
// makes Running false and RepaintInvalidate a no-op.
void TLayerTransformToolOverlayRepainter::Stop() {
  FTimer->stop();
  OnTimer();
  {
    std::lock_guard lock(FAreasLock);
    FAreas.clear();
    FAreasChanged = false;
  }
  FImage = nullptr;
}

void TLayerTransformToolOverlayRepainter::RepaintInvalidate(const TRect& Area) {
  // A stopped repainter or an empty area queues nothing.
  if (!FImage || Area.IsEmpty()) return;
  std::lock_guard lock(FAreasLock);
  FAreas.push_back(Area);
  FAreasChanged = true;
}

bool TLayerTransformToolOverlayRepainter::Pending() {
  std::lock_guard lock(FAreasLock);
  return FAreasChanged;
}

void TLayerTransformToolOverlayRepainter::SetFps(int32_t Value) {
  // Zero or negative rates are ignored; otherwise the interval is round(1000 / fps), e.g. 60 gives
  // 17 ms and 30 gives 33 ms.
  if (Value > 0) FTimer->setInterval(static_cast<int>(std::nearbyint(1000.0 / Value)));
}

// The queue is swapped out under the lock, so areas queued during the flush wait for the next
// tick.
void TLayerTransformToolOverlayRepainter::OnTimer() {
  if (!FImage) return;
  std::vector<TRect> areas;
  {
    std::lock_guard lock(FAreasLock);
    if (!FAreasChanged) return;
    areas.swap(FAreas);
    FAreasChanged = false;
  }
  // The lock is not held while the image control is called.
  Synchronize([&] {
    // Each area is invalidated on its own, but a single repaint covers their union grown for the
    // handles.
    TRect all{};
    for (const TRect& area : areas) {
      TRect imageRect = area;
      FImage->ViewportToImage(imageRect);
      FImage->Invalidate(imageRect);
      all = UnionToolRect(all, area);
    }
    if (!all.IsEmpty()) FImage->Repaint(InflateToolRect(all, 2 * FHandleSize), TTesselImageCoordinates::Viewport);
  });
}

// --- overlay ---

TLayerTransformToolOverlay::TLayerTransformToolOverlay(TTesselOverlayCollection* Collection)
    : TTransformFrameOverlay(Collection) {}

// Stop flushes pending areas first, then the layer goes back to drawing without its
// transformation.
TLayerTransformToolOverlay::~TLayerTransformToolOverlay() {
  FRepainter.Stop();
  if (FLayer) FLayer->SetApplyTransformation(false);
}

void TLayerTransformToolOverlay::SetLayer(TPixelLayer* Value) {
  FLayer = Value;
  if (FLayer) {
    // FSize takes the layer's native size, or 1 x 1 without a layer.
    FSize = FLayer->GetNativeSize();
    FLayer->SetApplyTransformation(true);
  } else {
    FSize = TSize{1, 1};
  }
}

void TLayerTransformToolOverlay::SetOptions(TTransformOverlayOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  // The repainter runs only with LimitFPS and an image; any other options stop it, which flushes
  // what is pending.
  if (FOptions.Contains(TTransformOverlayOption::LimitFPS) && Image())
    FRepainter.Start(Image(), FHandleSize);
  else
    FRepainter.Stop();
}

void TLayerTransformToolOverlay::SetHandleSize(int32_t Value) {
  if (Value == FHandleSize) return;
  FHandleSize = Value;
  // Kept in step with the repainter, which grows its repaint by the same size.
  FRepainter.SetHandleSize(Value);
}

TTransformValues TLayerTransformToolOverlay::GetValues() const {
  if (!FLayer) return TTransformValues{};
  return TTransformValues{FLayer->Position(), FLayer->PivotPoint(), FLayer->Scaling(), FLayer->Skew(),
                          FLayer->Angle()};
}

void TLayerTransformToolOverlay::SetValues(const TTransformValues& Values) {
  if (!FLayer) return;
  // Each setter runs only for a changed value, so unchanged fields cause no layer update.
  if (!(FLayer->Position() == Values.Position)) FLayer->SetPosition(Values.Position);
  if (!(FLayer->PivotPoint() == Values.PivotPoint)) FLayer->SetPivotPoint(Values.PivotPoint);
  if (!(FLayer->Scaling() == Values.Scaling)) FLayer->SetScaling(Values.Scaling);
  if (!(FLayer->Skew() == Values.Skew)) FLayer->SetSkew(Values.Skew);
  if (FLayer->Angle() != Values.Angle) FLayer->SetAngle(Values.Angle);
}

void TLayerTransformToolOverlay::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const bool wasDragging = FIsDragging;
  TTransformFrameOverlay::MouseDown(Button, Shift, X, Y);
  // The frame as the drag finds it is the old frame of its first step: a frame that
  // shrinks must not leave its first outline behind (beside the canvas nothing else
  // repaints it).
  if (FIsDragging && !wasDragging) FOldRepaintRect = TransformRect();
}

void TLayerTransformToolOverlay::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TTransformFrameOverlay::MouseMove(Shift, X, Y);
  // Only a drag that is changing the frame re-renders the canvas.
  if (FIsDragging && FDragState != TTransformOverlayDragState::None) Invalidate();
}

void TLayerTransformToolOverlay::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Repainted before the base ends the drag, while FIsDragging and FDragState still describe it.
  if (FIsDragging && FDragState != TTransformOverlayDragState::None) Repaint();
  TTransformFrameOverlay::MouseUp(Button, Shift, X, Y);
}

void TLayerTransformToolOverlay::RepaintInvalidate(const TRect& PreviousRect, bool Invalidate) {
  TRect a = TransformRect();
  // Joins the current frame with PreviousRect, e.g. (10,10,50,50) and (0,20,40,60) give
  // (0,10,50,60).
  if (!PreviousRect.IsEmpty())
    a = TRect{std::min(a.Left, PreviousRect.Left), std::min(a.Top, PreviousRect.Top),
              std::max(a.Right, PreviousRect.Right), std::max(a.Bottom, PreviousRect.Bottom)};
  // Only invalidations are throttled; a plain repaint always goes straight to the image.
  if (Invalidate && FOptions.Contains(TTransformOverlayOption::LimitFPS) && FRepainter.Running()) {
    FRepainter.RepaintInvalidate(a);
    return;
  }
  if (TTesselCustomImage* image = Image()) InvalidateAndRepaint(*image, a, FHandleSize, Invalidate);
}

void TLayerTransformToolOverlay::Repaint() {
  RepaintInvalidate(FOldRepaintRect, false);
  // The current frame becomes the old one, so the next pass also covers where the frame is now.
  FOldRepaintRect = TransformRect();
}

void TLayerTransformToolOverlay::Invalidate() {
  RepaintInvalidate(FOldRepaintRect, true);
  FOldRepaintRect = TransformRect();
}

void TLayerTransformToolOverlay::Paint(TTesselCustomImage*, const TRect& ClipRect) {
  if (!FLayer || !Visible()) return;
  TTesselAffineReverseTransformation m;
  // The frame is painted through the matrix GetTransformation fills in.
  GetTransformation(m);
  PaintFrame(m, ClipRect);
}

}  // namespace velvorin
