#include "ui/controls/Button.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLButton::TQDLButton(QWidget* parent) : QPushButton(parent) { InitializeFramework(); }

}  // namespace velvorin
