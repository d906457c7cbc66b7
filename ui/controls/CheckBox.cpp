#include "ui/controls/CheckBox.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLCheckBox::TQDLCheckBox(QWidget* parent) : QCheckBox(parent) { InitializeFramework(); }
TQDLCheckBox::TQDLCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { InitializeFramework(); }

void TQDLCheckBox::SetAutoWidth(bool value) {
  FAutoWidth = value;
  if (value) FitWidth();
}

void TQDLCheckBox::FitWidth() {
  if (!FAutoWidth || FInFitWidth) return;
  FInFitWidth = true;
  GuardFramework("TQDLCheckBox", [this] { setFixedWidth(sizeHint().width()); });
  FInFitWidth = false;
}

bool TQDLCheckBox::event(QEvent* event) {
  const bool result = QCheckBox::event(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish ||
      event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    FitWidth();
  return result;
}

}  // namespace velvorin
