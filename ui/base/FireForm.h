#pragma once
// Top-level windows of the docking framework (floating dock windows, the drop
// preview): frameless tool windows that stay above the window they belong to, resize
// from a 4-unit border of their own and are moved by the program itself. The move
// follows the pointer events the program receives (StartDrag), so it works with and
// without a window manager and never needs the platform's window-move loop.
//
// DeleteLater frees an object once control is back in the event loop, so a window
// can be disposed of from inside one of its own event handlers.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace velvorin {

enum class TFireFormHitArea : uint8_t {
  None, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, TitleBar
};

class TFireCustomForm : public QWidget {
  Q_OBJECT
 public:
  // Owner: the window this one stays above and is freed with (its transient parent);
  // Frameless: the form has no system frame and answers resizes at its border.
  TFireCustomForm(QWidget* Owner, bool Frameless, Qt::WindowFlags ExtraFlags = {});
  ~TFireCustomForm() override;

  qreal ScaleFactor() const { return devicePixelRatioF(); }
  bool NativeFrameless() const { return FNativeFrameless; }
  void SetNativeFrameless(bool Value);
  // Padding kept inside the form on every side.
  int FrameThickness() const { return FFrameThickness; }
  void SetFrameThickness(int Value);
  // Height of the band at the top that counts as the title bar (0: none).
  int TitleBarHeight() const { return FTitleBarHeight; }
  void SetTitleBarHeight(int Value) { FTitleBarHeight = Value; }
  QRect ScreenGeometry() const;
  void SetScreenGeometry(const QRect& Rect);
  // Lets the window system lay the frame out again.
  void UpdateFrame();
  // Which part of the window a screen point falls on: the 4-unit border zones (corners
  // first), then the title band.
  virtual TFireFormHitArea HitTest(const QPoint& ScreenPoint) const;

  // Moves Form with the pointer, starting at the screen point Pos, until the left
  // button is released: every pointer event moves the form by the distance travelled
  // from Pos and reaches its DragMoved; Finished runs after the release. A running
  // move or resize ends first. Nothing happens for a null form.
  static void StartDrag(TFireCustomForm* Form, const QPoint& Pos, std::function<void()> Finished = {});
  // True while a move or resize started here runs.
  static bool IsTracking();

 protected:
  // The pointer moved the form during StartDrag (Pointer in screen coordinates).
  virtual void DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) {}
  // A button went down anywhere in the (frameless) form.
  virtual void WindowPressed() {}
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void StartResize(TFireFormHitArea Area, const QPoint& Pos);
  void UpdateBorderCursor(const QPoint& ScreenPoint);

  bool FNativeFrameless;
  int FFrameThickness = 0;
  int FTitleBarHeight = 0;
  bool FWatchingWindow = false;
  bool FBorderCursor = false;
};

// The form class of floating dock windows and the drop preview.
class TFireForm : public TFireCustomForm {
  Q_OBJECT
 public:
  using TFireCustomForm::TFireCustomForm;
};

// Frees Obj once control returns to the event loop; twice queued is freed once.
void DeleteLater(QObject* Obj);

}  // namespace velvorin
