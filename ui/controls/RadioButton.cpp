#include "ui/controls/RadioButton.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLRadioButton::TQDLRadioButton(QWidget* parent) : QRadioButton(parent) { InitializeFramework(); }
TQDLRadioButton::TQDLRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { InitializeFramework(); }

void TQDLRadioButton::SetAutoWidth(bool value) {
  FAutoWidth = value;
  if (value) FitWidth();
}

void TQDLRadioButton::FitWidth() {
  if (!FAutoWidth || FInFitWidth) return;
  FInFitWidth = true;
  GuardFramework("TQDLRadioButton", [this] { setFixedWidth(sizeHint().width()); });
  FInFitWidth = false;
}

bool TQDLRadioButton::event(QEvent* event) {
  const bool result = QRadioButton::event(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish ||
      event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    FitWidth();
  return result;
}

}  // namespace velvorin
