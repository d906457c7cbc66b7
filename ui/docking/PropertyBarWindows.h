#pragma once
// How property bars leave and rejoin the top strip: the small tool window of a
// floating dock with its title bar, the drag that tears a bar off or moves a floating
// dock onto another one, and the timer that frees emptied floating docks later.
//
// Drags follow the pointer events the program receives (TFireCustomForm::StartDrag),
// so they work with and without a window manager. The windows are tool windows of the
// main window, never toggled on top (on X11 that re-creates the window).
//
// Threads: main thread only; the release timer's list has a lock of its own.
#include <QPointer>

#include "ui/base/FireForm.h"
#include "ui/base/ReleaseTimer.h"
#include "ui/docking/PropertyBarArea.h"

namespace velvorin {

// The strip at a floating dock's left end: pressing it moves the window.
class TQDLPropertyBarDockTitleBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int TitleWidth = 16;
  TQDLPropertyBarDockTitleBar(QWidget* Owner, TQDLPropertyBarDock* Dock);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  TQDLPropertyBarDock* FDock;
};

// The window of one floating dock: exactly as large as its open bars, not resizable,
// hidden while the dock has no open bar.
class TQDLPropertyBarDockWindow : public TFireForm {
  Q_OBJECT
 public:
  // Owner: the main window (the window stays above it and goes with it).
  TQDLPropertyBarDockWindow(TQDLPropertyBarDock* Dock, QWidget* Owner);
  ~TQDLPropertyBarDockWindow() override;
  TQDLPropertyBarDock* Dock() const { return FDock; }
  TQDLPropertyBarDockTitleBar* TitleBar() const { return FTitleBar; }
  // No border answers a resize.
  TFireFormHitArea HitTest(const QPoint& ScreenPoint) const override;
  void UpdateWindowSize();
  void MoveWindow();
  // The window follows the pointer from Pointer until the button is released, and the
  // drag of its dock runs along.
  void FollowPointer(const QPoint& Pointer);

 protected:
  void DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) override;
  // Shows again with its main window.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQDLPropertyBarDock* FDock;
  TQDLPropertyBarDockTitleBar* FTitleBar;
  QPoint FLastPointer;
};

class TQDLPropertyBarDragDropObject {
 public:
  explicit TQDLPropertyBarDragDropObject(TQDLPropertyBarArea* Area) : FArea(Area) {}
  // Tears Panel off into a new floating dock whose window then follows the pointer.
  void StartDrag(TQDLPropertyBarPanel* Panel, const QPoint& Pointer);
  void StartDrag(TQDLPropertyBarDock* Dock);
  void MoveDrag(const QPoint& Point);
  // Moves the dragged dock's panels into the highlighted dock, at the drop point.
  void StopDrag(const QPoint& Point);
  bool Dragging() const { return FDragging; }
  TQDLPropertyBarDock* HoverDock() const { return FHoverDock; }

 private:
  void ClearHover();

  TQDLPropertyBarArea* FArea;
  bool FDragging = false;
  QPointer<TQDLPropertyBarDock> FSrcDock;
  QPointer<TQDLPropertyBarDock> FHoverDock;
};

// Frees released floating docks 2000 ms after the last release.
class TQDLPropertyBarReleaseTimer : public TReleaseTimer {
 public:
  static constexpr int Interval = 2000;
  explicit TQDLPropertyBarReleaseTimer(QObject* Owner = nullptr) : TReleaseTimer(Interval, Owner) {}
};

}  // namespace velvorin
