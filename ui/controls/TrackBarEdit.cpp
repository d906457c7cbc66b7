#include "ui/controls/TrackBarEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "ui/base/Common.h"
#include "ui/controls/TrackBar.h"

namespace velvorin {

TQDLCustomTrackBarEditEdit::TQDLCustomTrackBarEditEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Narrow edits: every pixel goes to the digits.
  setStyleSheet(QStringLiteral("padding: 0px 1px;"));
  // Like the framework's change event: the value follows when editing ends (Enter or
  // focus leaving), not with every key.
  connect(this, &QLineEdit::editingFinished, this, [this] { TextEdited(text()); });
}

void TQDLCustomTrackBarEditEdit::Step(int delta) {
  if (isReadOnly()) {
    QApplication::beep();
    ++FBeeps;
    return;
  }
  if (OnValueChanged) OnValueChanged((OnGetValue ? OnGetValue() : 0) + delta);
}

void TQDLCustomTrackBarEditEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: Step(10); break;
    case Qt::Key_PageDown: Step(-10); break;
    case Qt::Key_Up: Step(1); break;
    case Qt::Key_Down: Step(-1); break;
    default: {
      const QString text = event->text();
      // Signs and separators cannot be typed: digits and editing keys only.
      if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
        event->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TQDLCustomTrackBarEditEdit::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta > 0) Step(1);
  if (delta < 0) Step(-1);
  event->accept();
}

void TQDLCustomTrackBarEditEdit::TextEdited(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return;
  bool ok = false;
  const int number = trimmed.toInt(&ok);
  if (ok) {
    if (OnValueChanged) OnValueChanged(number);
  } else {
    setText(QString::number(OnGetValue ? OnGetValue() : 0));
  }
}

int EditMaxLength(int minValue, int maxValue) {
  const long n = std::max(std::labs(long(minValue)), std::labs(long(maxValue)));
  int digits = 1;
  for (long limit : {10L, 100L, 1000L, 10000L, 100000L}) digits += n >= limit;
  return digits + (minValue < 0 || maxValue < 0 ? 1 : 0);
}

TQDLTrackBarEdit::TQDLTrackBarEdit(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  resize(100, 22);
  FEdit = new TQDLCustomTrackBarEditEdit(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  FEdit->setText(QString::number(FValue));
  FEdit->OnValueChanged = [this](int v) { SetValue(v); };
  FEdit->OnGetValue = [this] { return std::clamp(FValue, FMinValue, FMaxValue); };
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
  auto* trackBar = new TQDLTrackBar(this);
  FTrackBar = nullptr;
  ReplaceTrackBar(trackBar);
}

void TQDLTrackBarEdit::ReplaceTrackBar(QSlider* trackBar) {
  if (FTrackBar) delete FTrackBar;
  FTrackBar = trackBar;
  FTrackBar->setObjectName(QStringLiteral("TrackBar"));
  FTrackBar->setOrientation(Qt::Horizontal);
  FTrackBar->setRange(FMinValue, FMaxValue);
  FTrackBar->setValue(FValue);
  connect(FTrackBar, &QSlider::valueChanged, this, [this] { TrackBarChanged(); });
  LayoutParts();
}

void TQDLTrackBarEdit::TrackBarChanged() { SetValue(int(std::nearbyint(double(FTrackBar->value())))); }

void TQDLTrackBarEdit::SetValue(int value) {
  value = std::clamp(value, FMinValue, FMaxValue);
  if (value == FValue) return;
  FValue = value;
  FTrackBar->setValue(value);  // its change comes back equal and stops there
  if (!FEdit->hasFocus() || FEdit->text().toInt() != value) FEdit->setText(QString::number(value));
  if (OnChange) OnChange(this);
}

void TQDLTrackBarEdit::SetScrubValue(double value) { SetValue(int(std::nearbyint(value))); }

void TQDLTrackBarEdit::SetMinValue(int value) {
  if (value >= FMaxValue) value = FMaxValue - 1;
  if (value == FMinValue) return;
  FMinValue = value;
  FTrackBar->setMinimum(value);
  SetValue(FValue);
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
}

void TQDLTrackBarEdit::SetMaxValue(int value) {
  if (value <= FMinValue) value = FMinValue + 1;
  if (value == FMaxValue) return;
  FMaxValue = value;
  FTrackBar->setMaximum(value);
  SetValue(FValue);
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
}

void TQDLTrackBarEdit::SetEditWidth(int value) {
  FEditWidth = std::max(value, 8);
  LayoutParts();
}

void TQDLTrackBarEdit::SetSpacing(int value) {
  FSpacing = value;
  LayoutParts();
}

void TQDLTrackBarEdit::LayoutParts() {
  FEdit->setGeometry(width() - FEditWidth, 0, FEditWidth, height());
  if (FTrackBar) FTrackBar->setGeometry(0, 0, std::max(width() - FEditWidth - FSpacing, 0), height());
}

void TQDLTrackBarEdit::resizeEvent(QResizeEvent*) { LayoutParts(); }

void TQDLTrackBarEdit::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    FEdit->setEnabled(isEnabled());
    FTrackBar->setEnabled(isEnabled());
  }
}

}  // namespace velvorin
