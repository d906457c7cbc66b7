/*
 * A Qt widget that borrows a back buffer from the memory manager's pool, keeps it sized to the
 * viewport, and paints through the virtual Paint and Resize hooks that subclasses override.
 * paintEvent stores the painter and the event rectangle, and DrawBufferRect uses them.
 * DrawBufferRect copies buffer areas through a persistent screen image onto the widget, so it does
 * anything only while a paint is running.
 */
#include "tessel/display/ImageBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <exception>

#include "platform/Scope.h"
#include "tessel/Logger.h"
#include "tessel/MemoryManager.h"
#include "tessel/Transfer.h"
#include "tessel/display/BackBufferHelper.h"

namespace velvorin {

TTesselImageBox::TTesselImageBox(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the widget before painting, so each paint must cover its whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  TTesselImageBox::SetOptions(0);
  AttachBuffer();
}

TTesselImageBox::~TTesselImageBox() { DetachBuffer(); }

void TTesselImageBox::SetOptions(TTesselImageBoxOptions Value) {
  // Qt keeps the mouse for the widget while a button is held; AutoCapture needs no more.
  FOptions = Value;
}

TRect TTesselImageBox::GetViewportRect() { return TRect{0, 0, width(), height()}; }

void TTesselImageBox::AttachBuffer() {
  if (FBuffer) return;
  // With no manager or pool, FBuffer stays null and Paint and DrawBufferRect do nothing.
  if (TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance())
    if (manager->BackBuffers()) FBuffer = manager->BackBuffers()->Pop();
}

void TTesselImageBox::DetachBuffer() {
  if (!FBuffer) return;
  TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance();
  if (manager && manager->BackBuffers())
    manager->BackBuffers()->Push(FBuffer);
  else
    delete FBuffer;
  FBuffer = nullptr;
}

void TTesselImageBox::LockBuffer() {
  if (FBuffer) FBuffer->BeginUpdate();
}

void TTesselImageBox::UnlockBuffer() {
  if (FBuffer) FBuffer->EndUpdate();
}

void TTesselImageBox::SafeSetFocus() {
  try {
    setFocus(Qt::OtherFocusReason);
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselImageBox.SetFocusErrorHandled");
  }
}

void TTesselImageBox::ResizeBuffer(bool UseViewport) {
  if (!FBuffer) return;
  int32_t w = width(), h = height();
  if (UseViewport) {
    const TRect v = GetViewportRect();
    w = v.Width();
    h = v.Height();
  }
  w = std::max(w, 0);
  h = std::max(h, 0);
  // The comparison uses sizes of at least 1, so a zero-wide widget against a one-wide buffer
  // counts as unchanged and causes no resize.
  if (std::max(1, w) != FBuffer->Width() || std::max(1, h) != FBuffer->Height()) {
    FBuffer->SetSize(w, h, TTesselColorFormat::RGBA8);
    // Resized contents are stale, so DrawBufferRect draws nothing until the buffer is marked valid
    // again.
    SetBufferValid(false);
  }
}

void TTesselImageBox::DrawBufferRect(const TRect& R) {
  if (!FBuffer || !BufferValid() || !FPainter || R.IsEmpty() || FBuffer->Empty()) return;
  // Only what this paint puts on screen is copied: the rest of the screen image still
  // holds what earlier paints copied there.
  const TRect r = IntersectRect(R, FPaintRect);
  if (r.IsEmpty()) return;
  TLockScope lock(*FBuffer);
  // The screen image is rebuilt only when the size changes, which keeps earlier copies outside r.
  if (FScreen.width() != FBuffer->Width() || FScreen.height() != FBuffer->Height())
    FScreen = QImage(FBuffer->Width(), FBuffer->Height(), QImage::Format_RGB32);
  TTesselBackBufferHelper::CopyOpaque(*FBuffer, FScreen, r);
  const QRect rect(r.Left, r.Top, r.Width(), r.Height());
  FPainter->drawImage(rect, FScreen, rect);
}

void TTesselImageBox::Paint(const TRect& /*EventRect*/) {
  if (!FBuffer) return;
  ResizeBuffer(true);
  DrawViewport();
}

void TTesselImageBox::Resize() {
  ResizeBuffer(true);
  // Invalidates even when ResizeBuffer saw no size change.
  SetBufferValid(false);
}

void TTesselImageBox::paintEvent(QPaintEvent* Event) {
  QPainter painter(this);
  // FPainter points to a stack object, so it is valid only inside this call and is cleared at the
  // end.
  FPainter = &painter;
  const QRect r = Event->rect();
  FPaintRect = TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  try {
    Paint(TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselImageBox.Paint");
  }
  FPainter = nullptr;
}

void TTesselImageBox::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  try {
    Resize();
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselImageBox.Resize");
  }
}

}  // namespace velvorin
