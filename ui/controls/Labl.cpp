/*
 * Fits the label's width to its text, fills the window background unless transparent, and turns a
 * left-button drag into value changes on a linked scrub target. Two file-wide settings hold the
 * scrub cursor and a global on/off switch; ScrubActive needs both a linked control and that switch
 * on. A press records the start x and the target's value, each move sets start value plus distance
 * times 1 or 10, and release ends the drag.
 */
#include "ui/controls/Labl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/ScrubTarget.h"

namespace velvorin {

namespace {
TCursor GScrubCursor = crSizeWE;
}

TCursor LabelScrubCursor() { return GScrubCursor; }
void SetLabelScrubCursor(TCursor Cursor) { GScrubCursor = Cursor; }
namespace {
bool GScrubbingEnabled = true;
}
bool LabelScrubbingEnabled() { return GScrubbingEnabled; }
void SetLabelScrubbingEnabled(bool Value) { GScrubbingEnabled = Value; }

TQDLLabel::TQDLLabel(QWidget* Parent) : QLabel(Parent) { InitializeFramework(); }

TQDLLabel::TQDLLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) { InitializeFramework(); }

void TQDLLabel::SetAutoWidth(bool Value) {
  FAutoWidth = Value;
  if (Value) FitWidth();
}

void TQDLLabel::FitWidth() {
  // FInFitWidth stops a nested FitWidth while setFixedWidth runs, since a width change can raise
  // more events that land here again.
  if (!FAutoWidth || FInFitWidth) return;
  FInFitWidth = true;
  GuardFramework("TQDLLabel", [this] {
    const int width = int(std::ceil(fontMetrics().horizontalAdvance(text())));
    setFixedWidth(width + contentsMargins().left() + contentsMargins().right());
  });
  FInFitWidth = false;
}

void TQDLLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  GuardFramework("TQDLLabel", [this] { update(); });
}

void TQDLLabel::SetScrubControl(QWidget* Control) {
  // Any other widget is refused, so the later dynamic_casts to IScrubTarget only ever see a scrub
  // target or null.
  if (Control && !dynamic_cast<IScrubTarget*>(Control)) return;
  FScrubControl = Control;
  // The label must receive mouse events to act as a drag handle; passing null leaves the attribute
  // as it was.
  if (Control) setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool TQDLLabel::event(QEvent* Event) {
  const bool result = QLabel::event(Event);
  if (Event->type() == QEvent::ParentChange || Event->type() == QEvent::Polish ||
      Event->type() == QEvent::FontChange)
    FitWidth();
  return result;
}

void TQDLLabel::changeEvent(QEvent* Event) {
  QLabel::changeEvent(Event);
  if (Event->type() == QEvent::StyleChange) FitWidth();
}

void TQDLLabel::paintEvent(QPaintEvent* Event) {
  if (!FTransparent) {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::WindowBackground));
  }
  QLabel::paintEvent(Event);
}

void TQDLLabel::enterEvent(QEnterEvent* Event) {
  QLabel::enterEvent(Event);
  // The cursor is picked on entry, so a change to the scrub settings shows the next time the mouse
  // enters.
  SetWidgetCursor(this, ScrubActive() ? GScrubCursor : crDefault);
}

void TQDLLabel::mousePressEvent(QMouseEvent* Event) {
  QLabel::mousePressEvent(Event);
  if (!ScrubActive() || Event->button() != Qt::LeftButton) return;
  auto* target = dynamic_cast<IScrubTarget*>(FScrubControl.data());
  FScrubData.X = Event->position().x();
  FScrubData.Value = target->ScrubValue();
  FScrubbing = true;
  if (FScrubControl->focusPolicy() != Qt::NoFocus && !FScrubControl->hasFocus()) FScrubControl->setFocus();
}

void TQDLLabel::mouseMoveEvent(QMouseEvent* Event) {
  QLabel::mouseMoveEvent(Event);
  if (!FScrubbing || !FScrubControl) return;
  const double factor = Event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
  // Example: pressed at x 50 on value 10, moving to x 57 with Shift gives 10 + 7 * 10 = 80; moving
  // back left lowers the value the same way.
  const double value = FScrubData.Value + (Event->position().x() - FScrubData.X) * factor;
  dynamic_cast<IScrubTarget*>(FScrubControl.data())->SetScrubValue(value);
}

void TQDLLabel::mouseReleaseEvent(QMouseEvent* Event) {
  QLabel::mouseReleaseEvent(Event);
  FScrubbing = false;
}

}  // namespace velvorin
