#pragma once
// A popup window that the user can resize with a grip in its lower-right corner,
// never below MinSize; it closes when it loses the focus.
#include <QFrame>

namespace velvorin {

class TQDLDragGrip;

class TQDLPopup : public QFrame {
  Q_OBJECT
 public:
  explicit TQDLPopup(QWidget* Parent = nullptr);
  bool SizeGrip() const;
  void SetSizeGrip(bool Visible);
  QSize MinSize() const { return FMinSize; }
  void SetMinSize(QSize Value) { FMinSize = Value; }
  TQDLDragGrip* Grip() const { return FSizeGrip; }
  bool Resizing() const { return FResizeBusy; }
  // Opens under anchor (or at the cursor without one).
  void Popup(QWidget* Anchor);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TQDLDragGrip* FSizeGrip;
  QSize FMinSize{0, 0};
  bool FResizeBusy = false;
  QSize FStartSize;
  QPoint FStartMouse;
};

}  // namespace velvorin
