#pragma once
// The widget base of the image controls: a pooled RGBA8 back buffer that the control
// renders into and copies to the screen, and the control's option set.
#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>

#include "tessel/BackBuffer.h"
#include "tessel/Types.h"

class QPainter;

namespace velvorin {

enum class TTesselImageBoxOption : uint8_t {
  AutoFocus,
  AutoScrollHandles,
  ExpandedViewport,
  CenteredViewport,
  HideScrollHandles,
  NoSelectionChangedRepaint,
  AutoCapture,
  ProjectionLevels,
  BoundlessSelection,
  StatusBar,
  AverageProjection
};
using TTesselImageBoxOptions = uint16_t;  // bit n = option n

constexpr TTesselImageBoxOptions ImageBoxOptionBit(TTesselImageBoxOption O) {
  return static_cast<TTesselImageBoxOptions>(1u << static_cast<unsigned>(O));
}

class TTesselImageBox : public QWidget {
  Q_OBJECT
 public:
  explicit TTesselImageBox(QWidget* Parent = nullptr);
  // Gives the buffer back to the pool.
  ~TTesselImageBox() override;

  TTesselBackBuffer* Buffer() const { return FBuffer; }
  TTesselImageBoxOptions Options() const { return FOptions; }
  virtual void SetOptions(TTesselImageBoxOptions Value);
  bool HasOption(TTesselImageBoxOption Option) const { return (FOptions & ImageBoxOptionBit(Option)) != 0; }
  // The part of the control that shows the image; the whole control here.
  virtual TRect GetViewportRect();

  // May be called from the rebuild thread.
  void SetBufferValid(bool Value) { FBufferValid.store(Value); }
  bool BufferValid() const { return FBufferValid.load(); }
  // Sizes the buffer to the viewport (or the whole control); a new size invalidates it.
  void ResizeBuffer(bool UseViewport);
  void LockBuffer();
  void UnlockBuffer();
  // Takes the focus; a failure is logged, never raised.
  void SafeSetFocus();

 protected:
  void AttachBuffer();
  void DetachBuffer();
  // Copies the part R of a valid buffer onto the widget (only inside a paint).
  void DrawBufferRect(const TRect& R);
  void DrawViewport() { DrawBufferRect(GetViewportRect()); }

  // What the control paints; the box alone shows its buffer.
  virtual void Paint(const TRect& EventRect);
  virtual void Resize();

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

  TTesselBackBuffer* FBuffer = nullptr;
  std::atomic<bool> FBufferValid{false};
  TTesselImageBoxOptions FOptions = 0;
  QPainter* FPainter = nullptr;  // set while a paint runs
  TRect FPaintRect;              // the area the running paint puts on screen
  // The buffer as the screen shows it, kept between paints and brought up to date only
  // in the areas that are painted. Opaque, so the screen copies it row by row instead of
  // blending it (Qt splits a large blend over its own thread pool, and a paint would
  // wait for those threads).
  QImage FScreen;
};

}  // namespace velvorin
