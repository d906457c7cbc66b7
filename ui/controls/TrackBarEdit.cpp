/*
 * Combines a QSlider and a digits-only line edit into one integer control whose value is kept in
 * FValue. Every input ends in SetValue: the slider's valueChanged, keys, the wheel, finished
 * typing and scrubbing. SetValue clamps the value to the range, stops when nothing changed, then
 * updates the slider and the edit and fires OnChange. The edit reads the current value through
 * OnGetValue and reports new values through OnValueChanged; the constructor wires both. The range
 * setters keep the minimum below the maximum and resize the edit's character limit to fit.
 */
#include "ui/controls/TrackBarEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "ui/base/Common.h"
#include "ui/controls/TrackBar.h"

namespace velvorin {

TQDLCustomTrackBarEditEdit::TQDLCustomTrackBarEditEdit(QWidget* Parent) : QLineEdit(Parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Narrow edits: every pixel goes to the digits.
  setStyleSheet(QStringLiteral("padding: 0px 1px;"));
  // Like the framework's change event: the value follows when editing ends (Enter or
  // focus leaving), not with every key.
  connect(this, &QLineEdit::editingFinished, this, [this] { TextEdited(text()); });
}

// On a read-only edit a step only beeps and counts. Otherwise it adds Delta to the clamped current
// value and hands the sum on. SetValue clamps it again, so stepping past a bound stays at the
// bound.
void TQDLCustomTrackBarEditEdit::Step(int Delta) {
  if (isReadOnly()) {
    QApplication::beep();
    ++FBeeps;
    return;
  }
  if (OnValueChanged) OnValueChanged((OnGetValue ? OnGetValue() : 0) + Delta);
}

void TQDLCustomTrackBarEditEdit::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_PageUp: Step(10); break;
    case Qt::Key_PageDown: Step(-10); break;
    case Qt::Key_Up: Step(1); break;
    case Qt::Key_Down: Step(-1); break;
    // A printable non-digit is accepted here so it goes no further, and it never reaches the base
    // class.
    default: {
      const QString text = Event->text();
      // Signs and separators cannot be typed: digits and editing keys only.
      if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
        Event->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(Event);
}

void TQDLCustomTrackBarEditEdit::wheelEvent(QWheelEvent* Event) {
  // One step per wheel event, whatever the delta's size. A delta of 240 still moves the value by
  // 1. Accepting the event keeps a scrolling parent from also receiving it.
  const int delta = Event->angleDelta().y();
  if (delta > 0) Step(1);
  if (delta < 0) Step(-1);
  Event->accept();
}

void TQDLCustomTrackBarEditEdit::TextEdited(const QString& Text) {
  const QString trimmed = Text.trimmed();
  // Emptied text is left as it is. No value is sent.
  if (trimmed.isEmpty()) return;
  bool ok = false;
  const int number = trimmed.toInt(&ok);
  if (ok) {
    if (OnValueChanged) OnValueChanged(number);
  } else {
    // Text that does not parse, such as pasted letters, is replaced by the current clamped value.
    setText(QString::number(OnGetValue ? OnGetValue() : 0));
  }
}

int EditMaxLength(int MinValue, int MaxValue) {
  // Counts the digits of the larger magnitude, one more for each power of ten it reaches, up to
  // six digits. It adds one for a sign if either bound is negative. With -50 and 100: n = 100, 3
  // digits, plus the sign, so 4.
  const long n = std::max(std::labs(long(MinValue)), std::labs(long(MaxValue)));
  int digits = 1;
  for (long limit : {10L, 100L, 1000L, 10000L, 100000L}) digits += n >= limit;
  return digits + (MinValue < 0 || MaxValue < 0 ? 1 : 0);
}

TQDLTrackBarEdit::TQDLTrackBarEdit(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(100, 22);
  FEdit = new TQDLCustomTrackBarEditEdit(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  FEdit->setText(QString::number(FValue));
  FEdit->OnValueChanged = [this](int V) { SetValue(V); };
  // The edit always sees the value inside the range, even if FValue were outside it.
  FEdit->OnGetValue = [this] { return std::clamp(FValue, FMinValue, FMaxValue); };
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
  auto* trackBar = new TQDLTrackBar(this);
  // FTrackBar has no initializer in the class, so it is cleared here; otherwise ReplaceTrackBar
  // would delete an indeterminate pointer.
  FTrackBar = nullptr;
  ReplaceTrackBar(trackBar);
}

void TQDLTrackBarEdit::ReplaceTrackBar(QSlider* TrackBar) {
  if (FTrackBar) delete FTrackBar;
  FTrackBar = TrackBar;
  FTrackBar->setObjectName(QStringLiteral("TrackBar"));
  FTrackBar->setOrientation(Qt::Horizontal);
  // The new bar gets the current range and value before it is connected, so setting them does not
  // report back.
  FTrackBar->setRange(FMinValue, FMaxValue);
  FTrackBar->setValue(FValue);
  connect(FTrackBar, &QSlider::valueChanged, this, [this] { TrackBarChanged(); });
  LayoutParts();
}

void TQDLTrackBarEdit::TrackBarChanged() { SetValue(int(std::nearbyint(double(FTrackBar->value())))); }

// The early return on an unchanged value ends the round trip. setValue on the slider emits
// valueChanged, which calls SetValue again with the same number.
void TQDLTrackBarEdit::SetValue(int Value) {
  Value = std::clamp(Value, FMinValue, FMaxValue);
  if (Value == FValue) return;
  FValue = Value;
  FTrackBar->setValue(Value);  // its change comes back equal and stops there
  // While the user types, an edit that already reads as this number, such as "07" for 7, keeps its
  // text. This stops the caret and the typed form from being replaced.
  if (!FEdit->hasFocus() || FEdit->text().toInt() != Value) FEdit->setText(QString::number(Value));
  if (OnChange) OnChange(this);
}

// Rounds to the nearest whole number in the current rounding mode. By default a half goes to the
// even neighbour: 12.5 gives 12 and 13.5 gives 14.
void TQDLTrackBarEdit::SetScrubValue(double Value) { SetValue(int(std::nearbyint(Value))); }

void TQDLTrackBarEdit::SetMinValue(int Value) {
  // Keeps the minimum strictly below the maximum. A minimum of 100 against a maximum of 100
  // becomes 99. SetValue then pulls FValue into the new range.
  if (Value >= FMaxValue) Value = FMaxValue - 1;
  if (Value == FMinValue) return;
  FMinValue = Value;
  FTrackBar->setMinimum(Value);
  SetValue(FValue);
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
}

void TQDLTrackBarEdit::SetMaxValue(int Value) {
  // The mirror of SetMinValue. A maximum at or below the minimum becomes the minimum plus one.
  if (Value <= FMinValue) Value = FMinValue + 1;
  if (Value == FMaxValue) return;
  FMaxValue = Value;
  FTrackBar->setMaximum(Value);
  SetValue(FValue);
  FEdit->setMaxLength(EditMaxLength(FMinValue, FMaxValue));
}

void TQDLTrackBarEdit::SetEditWidth(int Value) {
  FEditWidth = std::max(Value, 8);
  LayoutParts();
}

void TQDLTrackBarEdit::SetSpacing(int Value) {
  FSpacing = Value;
  LayoutParts();
}

void TQDLTrackBarEdit::LayoutParts() {
  FEdit->setGeometry(width() - FEditWidth, 0, FEditWidth, height());
  // The edit takes the right edge at full height, and the track bar fills the rest less the
  // spacing, never below zero width. At width 100 with the defaults, the bar is 70 wide and the
  // edit starts at x 72.
  if (FTrackBar) FTrackBar->setGeometry(0, 0, std::max(width() - FEditWidth - FSpacing, 0), height());
}

void TQDLTrackBarEdit::resizeEvent(QResizeEvent*) { LayoutParts(); }

void TQDLTrackBarEdit::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::EnabledChange) {
    // Passes the control's enabled state to both parts.
    FEdit->setEnabled(isEnabled());
    FTrackBar->setEnabled(isEnabled());
  }
}

}  // namespace velvorin
