/*
 * Implements the plug-in dialog window. Key and mouse events become calls to the plug-in's
 * handlers, and Enter or Escape ends the dialog. With extended capture on, leaving the window
 * grabs the pointer. A static slot points to the most recently built window. done() clears the
 * handlers and the grab, so nothing fires after closing, and ShowModalDialog clears the closing
 * flag before it runs the modal loop.
 */
#include "pluginhost/dialogs/PluginFormWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ModalPolicy.h"
#include "pluginhost/dialogs/QtInput.h"
#include "services/Log.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {

// The slot is a function-local static, so it exists from its first use. Because it is a QPointer,
// it reads null once its window is destroyed.
QPointer<TPluginFormWindow>& Slot() {
  static QPointer<TPluginFormWindow> slot;
  return slot;
}

}  // namespace

TPluginFormWindow::TPluginFormWindow() : FLayout(new QWidget(this)) {
  setObjectName(QStringLiteral("PluginForm"));
  FLayout->setObjectName(QStringLiteral("Layout"));
  // The plug-in hears of every pointer move, with or without a button held.
  setMouseTracking(true);
  FLayout->setMouseTracking(true);
  // A fixed dialog with a title and no border icons: the plug-in's own buttons end it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setSizeGripEnabled(false);
  resize(104, 59);
  FColor = GetStyleColor(0);
  // A new window replaces whatever the slot held before.
  Slot() = this;
}

TPluginFormWindow::~TPluginFormWindow() {
  LeaveSlot();
  // A grab still held when the window is destroyed is released here.
  if (FGrabbed) releaseMouse();
}

TPluginFormWindow* TPluginFormWindow::CurrentWindow() { return Slot().data(); }

void TPluginFormWindow::LeaveSlot() {
  if (Slot() == this) Slot() = nullptr;
}

void TPluginFormWindow::CloseWith(TModalResult Result) { done(Result); }

bool TPluginFormWindow::ShowModalDialog() {
  // The flag is reset before the loop so that handlers fire again in a window that is shown again
  // after an earlier close.
  FClosing = false;
  return ExecModal(*this) == mrOk;
}

void TPluginFormWindow::done(int Result) {
  // Handlers set before a close are gone after it, and the pointer is let go.
  FClosing = true;
  Grab(false);
  FKeyHandler = nullptr;
  FMouseDownHandler = nullptr;
  FMouseMoveHandler = nullptr;
  FMouseUpHandler = nullptr;
  QDialog::done(Result);
}

void TPluginFormWindow::SetColor(TAlphaColor Value) {
  FColor = Value;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(Value));
  setPalette(palette);
  setAutoFillBackground(true);
}

void TPluginFormWindow::SetExtendedMouseCapture(bool Value) {
  FExtendedMouseCapture = Value;
  // Turning capture off ends any grab at once. Turning it on only takes effect when the pointer
  // next leaves the window.
  if (!Value) Grab(false);
}

bool TPluginFormWindow::ActiveForHandlers() const { return isVisible() && !FClosing; }

void TPluginFormWindow::FireKey(TKeyHandler& Handler, QKeyEvent* Event, bool WithShift) {
  // Handlers are skipped while the window is hidden or closing. A std::exception thrown by plug-in
  // code is logged instead of being passed on to Qt's event loop.
  if (!Handler || !ActiveForHandlers()) return;
  const bool keypad = Event->modifiers().testFlag(Qt::KeypadModifier);
  const uint16_t key = VirtualKeyFromQtKey(Event->key(), keypad);
  try {
    auto handler = Handler;  // the handler may replace itself
    handler(key, WithShift ? ShiftStateOf(Event->modifiers()) : TShiftState{});
  } catch (const std::exception& e) {
    TLog<TPluginFormWindow>::Error(e, "Failed to invoke key event handler");
  }
}

void TPluginFormWindow::FireMouse(TMouseHandler& Handler, QPoint Pos, bool Outside) {
  if (!Handler || !ActiveForHandlers()) return;
  try {
    // The handler is copied before the call, as in FireKey, so a handler that replaces or clears
    // itself does not destroy the function that is running.
    auto handler = Handler;
    if (Outside)
      handler(OutsidePosition, OutsidePosition, FButton);
    else
      handler(Pos.x(), Pos.y(), FButton);
  } catch (const std::exception& e) {
    TLog<TPluginFormWindow>::Error(e, "Failed to invoke mouse event handler");
  }
}

void TPluginFormWindow::keyPressEvent(QKeyEvent* Event) {
  // Enter and Escape end the dialog and never reach the plug-in's key handler.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    CloseWith(mrOk);
    return;
  }
  if (Event->key() == Qt::Key_Escape) {
    CloseWith(mrCancel);
    return;
  }
  FireKey(FKeyHandler, Event, true);
}

void TPluginFormWindow::keyReleaseEvent(QKeyEvent* Event) { FireKey(FKeyHandler, Event, false); }

void TPluginFormWindow::mousePressEvent(QMouseEvent* Event) {
  FButton = PluginButtonOf(Event->button());
  FButtonPressed = true;
  const QPoint pos = Event->position().toPoint();
  // A press can land outside the client rect only while the pointer is grabbed. It is then
  // reported at OutsidePosition on both axes.
  FireMouse(FMouseDownHandler, pos, FGrabbed && !rect().contains(pos));
}

void TPluginFormWindow::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  // Back inside: the window's own controls take the pointer again.
  if (FGrabbed && rect().contains(pos) && !FButtonPressed) Grab(false);
  FireMouse(FMouseMoveHandler, pos, false);
}

void TPluginFormWindow::mouseReleaseEvent(QMouseEvent* Event) {
  FButton = PluginButtonOf(Event->button());
  FButtonPressed = false;
  const QPoint pos = Event->position().toPoint();
  const bool outside = FGrabbed && !rect().contains(pos);
  FireMouse(FMouseUpHandler, pos, outside);
  // A release outside keeps the grab, so the next outside click also reaches the plug-in. A
  // release inside ends the grab.
  if (FGrabbed && !outside) Grab(false);
}

void TPluginFormWindow::leaveEvent(QEvent* Event) {
  QDialog::leaveEvent(Event);
  // The grab starts only with capture on and the window live. While it lasts, a non-zero
  // FOutsideCursor is shown.
  if (FExtendedMouseCapture && ActiveForHandlers()) Grab(true);
}

void TPluginFormWindow::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FClosing = false;
}

void TPluginFormWindow::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  // Layout always fills the client area, so controls placed at fixed coordinates share the
  // window's origin.
  FLayout->setGeometry(rect());
}

void TPluginFormWindow::Grab(bool On) {
  // Checking FGrabbed first means grabMouse and releaseMouse are never called twice in a row.
  if (On == FGrabbed) return;
  FGrabbed = On;
  if (On) {
    if (FOutsideCursor != 0)
      grabMouse(FrameworkCursor(FOutsideCursor));
    else
      grabMouse();
  } else {
    releaseMouse();
  }
}

}  // namespace velvorin
