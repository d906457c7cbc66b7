/*
 * Keeps an AutoWidth check box's fixed width equal to its size hint. The width is refitted when it
 * is switched on and after each parent, polish, font or style event, since these can change the
 * hint.
 */
#include "ui/controls/CheckBox.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLCheckBox::TQDLCheckBox(QWidget* Parent) : QCheckBox(Parent) { InitializeFramework(); }
TQDLCheckBox::TQDLCheckBox(const QString& Text, QWidget* Parent) : QCheckBox(Text, Parent) { InitializeFramework(); }

void TQDLCheckBox::SetAutoWidth(bool Value) {
  FAutoWidth = Value;
  if (Value) FitWidth();
}

void TQDLCheckBox::FitWidth() {
  // FInFitWidth blocks nesting. If setting the width leads back into event() during a fit, the
  // inner call returns here.
  if (!FAutoWidth || FInFitWidth) return;
  FInFitWidth = true;
  GuardFramework("TQDLCheckBox", [this] { setFixedWidth(sizeHint().width()); });
  FInFitWidth = false;
}

bool TQDLCheckBox::event(QEvent* Event) {
  // The base class handles the event first, so the refit reads the size hint as it stands after
  // the change.
  const bool result = QCheckBox::event(Event);
  if (Event->type() == QEvent::ParentChange || Event->type() == QEvent::Polish ||
      Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
    FitWidth();
  return result;
}

}  // namespace velvorin
