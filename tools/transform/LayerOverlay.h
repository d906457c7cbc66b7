#pragma once
// The layer transform's overlay: the layer is drawn through its own transformation
// while the overlay holds it (the preview), the frame and handles on top. After a
// change the old and new frame areas are re-rendered and repainted, at once or, with
// LimitFPS, collected by the repainter and flushed at a limited frame rate. Main
// thread; the repainter takes areas from any thread.
#include <QTimer>
#include <memory>
#include <mutex>
#include <vector>

#include "document/Layer.h"
#include "platform/SpinLock.h"
#include "tools/transform/Frame.h"

namespace velvorin {

class TTesselCustomImage;

class TLayerTransformToolOverlayRepainter {
 public:
  TLayerTransformToolOverlayRepainter();
  ~TLayerTransformToolOverlayRepainter();
  TLayerTransformToolOverlayRepainter(const TLayerTransformToolOverlayRepainter&) = delete;
  TLayerTransformToolOverlayRepainter& operator=(const TLayerTransformToolOverlayRepainter&) = delete;

  void Start(TTesselCustomImage* Image, int32_t HandleSize);
  // Flushes what is pending, then idles.
  void Stop();
  // Queues a view area; nothing while stopped or for an empty area. Any thread.
  void RepaintInvalidate(const TRect& Area);
  void SetFps(int32_t Value);
  void SetHandleSize(int32_t Value) { FHandleSize = Value; }
  int32_t Interval() const { return FTimer->interval(); }
  bool Running() const { return FImage != nullptr; }
  bool Pending();
  // The timer's work: re-renders and repaints the queued areas.
  void OnTimer();

 private:
  std::unique_ptr<QTimer> FTimer;
  TTesselCustomImage* FImage = nullptr;
  std::vector<TRect> FAreas;
  TSpinLock FAreasLock;
  bool FAreasChanged = false;
  int32_t FHandleSize = 0;
};

class TLayerTransformToolOverlay : public TTransformFrameOverlay {
 public:
  explicit TLayerTransformToolOverlay(TTesselOverlayCollection* Collection);
  // Flushes the repainter and turns the layer's preview off.
  ~TLayerTransformToolOverlay() override;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TLayerTransformToolOverlay>; }

  TPixelLayer* Layer() const { return FLayer; }
  // Turns the layer's preview on; null leaves the previous layer as it is.
  void SetLayer(TPixelLayer* Value);
  void SetOptions(TTransformOverlayOptions Value) override;
  void SetHandleSize(int32_t Value) override;
  void SetFps(int32_t Value) { FRepainter.SetFps(Value); }
  TLayerTransformToolOverlayRepainter& Repainter() { return FRepainter; }

  TTransformValues GetValues() const override;
  void SetValues(const TTransformValues& Values) override;
  bool HasItem() const override { return FLayer != nullptr; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  // The frame area and PreviousRect repainted; with Invalidate re-rendered first.
  void RepaintInvalidate(const TRect& PreviousRect, bool Invalidate);
  void Repaint();
  void Invalidate();
  // Before the values change from outside, so that the next Invalidate covers the old frame.
  void SetCurrentAsOldRepaintRect() { FOldRepaintRect = TransformRect(); }

  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

 private:
  TLayerTransformToolOverlayRepainter FRepainter;
  TPixelLayer* FLayer = nullptr;
  TRect FOldRepaintRect{};
};

}  // namespace velvorin
