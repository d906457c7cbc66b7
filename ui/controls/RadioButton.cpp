/*
 * With AutoWidth, fixes the button's width to its size hint's width. It refits after parent,
 * polish, font and style changes.
 */
#include "ui/controls/RadioButton.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLRadioButton::TQDLRadioButton(QWidget* Parent) : QRadioButton(Parent) { InitializeFramework(); }
TQDLRadioButton::TQDLRadioButton(const QString& Text, QWidget* Parent) : QRadioButton(Text, Parent) { InitializeFramework(); }

void TQDLRadioButton::SetAutoWidth(bool Value) {
  // Turning AutoWidth off leaves the last fixed width in place.
  FAutoWidth = Value;
  if (Value) FitWidth();
}

void TQDLRadioButton::FitWidth() {
  if (!FAutoWidth || FInFitWidth) return;
  // Blocks re-entry from events raised while the width is being set.
  FInFitWidth = true;
  GuardFramework("TQDLRadioButton", [this] { setFixedWidth(sizeHint().width()); });
  FInFitWidth = false;
}

bool TQDLRadioButton::event(QEvent* Event) {
  // The base class handles the event first, so the size hint already reflects the new font or
  // style.
  const bool result = QRadioButton::event(Event);
  if (Event->type() == QEvent::ParentChange || Event->type() == QEvent::Polish ||
      Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
    FitWidth();
  return result;
}

}  // namespace velvorin
