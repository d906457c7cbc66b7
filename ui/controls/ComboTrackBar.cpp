/*
 * A line edit, a drop-down button and a popup track bar kept in step around one double value. The
 * track bar works in whole steps, position = round((value - min) / frequency), and every path into
 * the value goes through SetValue, which clamps, moves the track with its signals blocked so
 * valueChanged does not loop back, rewrites the text and fires OnChange.
 */
#include "ui/controls/ComboTrackBar.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <cmath>

#include "platform/ui/AlignLayout.h"
#include "ui/base/Common.h"
#include "ui/controls/Popup.h"
#include "ui/controls/TrackBar.h"

namespace velvorin {

QString TrimNumberText(const QString& Text, QChar DecimalSeparator) {
  // Text without a separator is left alone, so "100" keeps its zeros.
  if (!Text.contains(DecimalSeparator)) return Text;
  QString result = Text;
  while (result.endsWith(QLatin1Char('0'))) result.chop(1);
  if (result.endsWith(DecimalSeparator)) result.chop(1);
  return result;
}

TQDLComboTrackBar::TQDLComboTrackBar(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  auto* layout = new TAlignLayout(this);
  FButton = new QToolButton(this);
  FButton->setObjectName(QStringLiteral("DropDownButton"));
  FButton->setArrowType(Qt::DownArrow);
  FButton->setFixedWidth(16);
  layout->AddWidget(FButton, TAlign::Right);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  FEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FEdit->installEventFilter(this);
  layout->AddWidget(FEdit, TAlign::Client);
  FPopup = new TQDLPopup(this);
  FPopup->resize(130, 30);
  FTrack = new TQDLTrackBar(FPopup);
  (new TAlignLayout(FPopup))->AddWidget(FTrack, TAlign::Client, QMargins(4, 4, 4, 4));
  FPopup->installEventFilter(this);
  connect(FButton, &QToolButton::clicked, this, [this] { DropDownOrClose(); });
  connect(FTrack, &QSlider::valueChanged, this, [this](int V) { SetValue(FMin + V * FFrequency); });
  connect(FEdit, &QLineEdit::editingFinished, this, [this] { EditFinished(); });
  SetRange(0, 100);
  ShowValue();
}

void TQDLComboTrackBar::SetRange(double Minimum, double Maximum) {
  FMin = Minimum;
  // A maximum below the minimum is raised to it; the track's range becomes the step count, so 0 to
  // 1 by 0.01 gives 0 to 100.
  FMax = std::max(Maximum, Minimum);
  const QSignalBlocker block(FTrack);
  FTrack->setRange(0, int(std::lround((FMax - FMin) / FFrequency)));
  // Re-clamps the current value into the new range.
  SetValue(FValue);
}

void TQDLComboTrackBar::SetFrequency(double Frequency) {
  // Zero or negative steps fall back to 1, which keeps the divisions by FFrequency finite.
  FFrequency = Frequency > 0 ? Frequency : 1;
  SetRange(FMin, FMax);
}

void TQDLComboTrackBar::SetValue(double Value) {
  Value = std::clamp(Value, FMin, FMax);
  // Equal values return early, so OnChange fires only on a real change.
  if (Value == FValue) return;
  FValue = Value;
  {
    const QSignalBlocker block(FTrack);
    FTrack->setValue(int(std::lround((FValue - FMin) / FFrequency)));
  }
  ShowValue();
  if (OnChange) OnChange(this);
}

void TQDLComboTrackBar::ShowValue() {
  const QLocale locale;
  const QString text = TrimNumberText(locale.toString(FValue, 'f', FDecimals), locale.decimalPoint().at(0));
  // Skips setText when nothing changed, leaving the edit's cursor and selection alone.
  if (FEdit->text() != text) FEdit->setText(text);
}

void TQDLComboTrackBar::EditFinished() {
  bool ok = false;
  const double value = QLocale().toDouble(FEdit->text(), &ok);
  // Unparsable text is dropped and ShowValue puts the current value back.
  if (ok) SetValue(value);
  ShowValue();
}

bool TQDLComboTrackBar::DroppedDown() const { return FPopup->isVisible(); }

void TQDLComboTrackBar::DropDownOrClose() {
  if (DroppedDown()) {
    FPopup->hide();
    return;
  }
  // A read-only edit also makes the track bar inert.
  FTrack->setEnabled(!FEdit->isReadOnly());
  FPopup->resize(130, 30);
  FPopup->Popup(this);
}

bool TQDLComboTrackBar::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FPopup) {
    if (Event->type() == QEvent::Show && OnShowDropDown) OnShowDropDown(this);
    if (Event->type() == QEvent::Hide && OnHideDropDown) OnHideDropDown(this);
  }
  // The filter sees the focus leave before the edit reports its text finished: take
  // the typed value first, or Tab would show the old one again and lose it.
  if (Watched == FEdit && Event->type() == QEvent::FocusOut) EditFinished();
  return false;
}

}  // namespace velvorin
