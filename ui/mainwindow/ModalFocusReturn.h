#pragma once
// Gives the keyboard back when a modal window of the program closes, as a window
// manager would: without one (a bare X server, a kiosk session) the X focus falls to
// the root window and the keys typed next go nowhere until the user clicks a window.
// Another modal window still open gets the keyboard, else the main window and in it
// the view the caller names when none of its controls holds the focus.
//
// Threads: main thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velvorin {

class TModalFocusReturn : public QObject {
 public:
  // Watches every window of the application while it lives.
  TModalFocusReturn(QWidget* Window, std::function<QWidget*()> View, QObject* Parent = nullptr);
  ~TModalFocusReturn() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Gives the keyboard back unless a window of the program holds it already.
  void Return();

  QPointer<QWidget> FWindow;
  std::function<QWidget*()> FView;
  bool FPending = false;
};

}  // namespace velvorin
