#pragma once
// The set's label: can fit its width to its text, paint the window background, and
// drive a value control by dragging (scrubbing): each pixel to the right adds 1 to
// the linked control's value, 10 while Shift is held.
#include <QLabel>
#include <QPointer>

#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

// The cursor of scrub labels (the horizontal sizing cursor until start-up sets the
// hand-scrub cursor).
TCursor LabelScrubCursor();
void SetLabelScrubCursor(TCursor Cursor);
// Whether labels with a scrub control act as scrub handles (on unless start-up says).
bool LabelScrubbingEnabled();
void SetLabelScrubbingEnabled(bool Value);

class TQDLLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TQDLLabel(QWidget* Parent = nullptr);
  explicit TQDLLabel(const QString& Text, QWidget* Parent = nullptr);

  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  QWidget* ScrubControl() const { return FScrubControl; }
  // Accepts null or a control that can be scrubbed; any other control is refused and
  // the previous one stays.
  void SetScrubControl(QWidget* Control);
  bool Scrubbing() const { return FScrubbing; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool event(QEvent* Event) override;

 private:
  void FitWidth();
  bool ScrubActive() const { return FScrubControl != nullptr && LabelScrubbingEnabled(); }

  bool FAutoWidth = false;
  bool FTransparent = true;
  bool FInFitWidth = false;
  QPointer<QWidget> FScrubControl;
  struct {
    double X = 0;
    double Value = 0;
  } FScrubData;
  bool FScrubbing = false;
};

}  // namespace velvorin
