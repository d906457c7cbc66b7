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
void SetLabelScrubCursor(TCursor cursor) { GScrubCursor = cursor; }

TQDLLabel::TQDLLabel(QWidget* parent) : QLabel(parent) { InitializeFramework(); }

TQDLLabel::TQDLLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { InitializeFramework(); }

void TQDLLabel::SetAutoWidth(bool value) {
  FAutoWidth = value;
  if (value) FitWidth();
}

void TQDLLabel::FitWidth() {
  if (!FAutoWidth || FInFitWidth) return;
  FInFitWidth = true;
  GuardFramework("TQDLLabel", [this] {
    const int width = int(std::ceil(fontMetrics().horizontalAdvance(text())));
    setFixedWidth(width + contentsMargins().left() + contentsMargins().right());
  });
  FInFitWidth = false;
}

void TQDLLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  GuardFramework("TQDLLabel", [this] { update(); });
}

void TQDLLabel::SetScrubControl(QWidget* control) {
  if (control && !dynamic_cast<IScrubTarget*>(control)) return;
  FScrubControl = control;
  if (control) setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool TQDLLabel::event(QEvent* event) {
  const bool result = QLabel::event(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish ||
      event->type() == QEvent::FontChange)
    FitWidth();
  return result;
}

void TQDLLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::StyleChange) FitWidth();
}

void TQDLLabel::paintEvent(QPaintEvent* event) {
  if (!FTransparent) {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::WindowBackground));
  }
  QLabel::paintEvent(event);
}

void TQDLLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  SetWidgetCursor(this, ScrubActive() ? GScrubCursor : crDefault);
}

void TQDLLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (!ScrubActive() || event->button() != Qt::LeftButton) return;
  auto* target = dynamic_cast<IScrubTarget*>(FScrubControl.data());
  FScrubData.X = event->position().x();
  FScrubData.Value = target->ScrubValue();
  FScrubbing = true;
  if (FScrubControl->focusPolicy() != Qt::NoFocus && !FScrubControl->hasFocus()) FScrubControl->setFocus();
}

void TQDLLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  if (!FScrubbing || !FScrubControl) return;
  const double factor = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
  const double value = FScrubData.Value + (event->position().x() - FScrubData.X) * factor;
  dynamic_cast<IScrubTarget*>(FScrubControl.data())->SetScrubValue(value);
}

void TQDLLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  FScrubbing = false;
}

}  // namespace velvorin
