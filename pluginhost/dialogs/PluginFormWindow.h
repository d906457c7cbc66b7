#pragma once
// The plug-in dialog window: an empty dialog whose client area (Layout) takes the
// plug-in's controls at fixed places. Enter closes it with OK, Escape with Cancel;
// other keys, and the mouse, go to the plug-in's handlers. With extended capture on,
// the pointer is grabbed while it is outside the window, so clicks outside reach the
// plug-in as mouse-down and mouse-up at (-65535, -65535).
// Main thread only. At most one plug-in window exists at a time (CurrentWindow).
#include <QDialog>
#include <QPointer>

#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

inline constexpr int32_t OutsidePosition = -65535;

class TPluginFormWindow : public QDialog {
  Q_OBJECT
 public:
  TPluginFormWindow();
  ~TPluginFormWindow() override;

  // The one plug-in window that exists, or null.
  static TPluginFormWindow* CurrentWindow();
  // Empties the slot when it holds this window (the window itself goes later).
  void LeaveSlot();

  QWidget* Layout() const { return FLayout; }
  // Ends a running dialog with this result (1 OK, 2 Cancel).
  void CloseWith(TModalResult Result);
  bool ShowModalDialog();

  void SetKeyHandler(TKeyHandler Handler) { FKeyHandler = std::move(Handler); }
  void SetMouseDownHandler(TMouseHandler Handler) { FMouseDownHandler = std::move(Handler); }
  void SetMouseMoveHandler(TMouseHandler Handler) { FMouseMoveHandler = std::move(Handler); }
  void SetMouseUpHandler(TMouseHandler Handler) { FMouseUpHandler = std::move(Handler); }
  void SetExtendedMouseCapture(bool Value);
  bool ExtendedMouseCapture() const { return FExtendedMouseCapture; }
  void SetOutsideCursor(int Cursor) { FOutsideCursor = Cursor; }
  void SetColor(TAlphaColor Value);
  TAlphaColor Color() const { return FColor; }
  // Whether the pointer is grabbed now (it is outside the window with capture on).
  bool PointerGrabbed() const { return FGrabbed; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 public:
  void done(int Result) override;

 private:
  bool ActiveForHandlers() const;
  void FireKey(TKeyHandler& Handler, QKeyEvent* Event, bool WithShift);
  void FireMouse(TMouseHandler& Handler, QPoint Pos, bool Outside);
  void Grab(bool On);

  QWidget* FLayout;
  TKeyHandler FKeyHandler;
  TMouseHandler FMouseDownHandler, FMouseMoveHandler, FMouseUpHandler;
  TPluginMouseButton FButton = TPluginMouseButton::Left;
  bool FButtonPressed = false;
  bool FExtendedMouseCapture = false;
  bool FGrabbed = false;
  bool FClosing = false;
  int FOutsideCursor = 0;
  TAlphaColor FColor = 0;
};

}  // namespace velvorin
