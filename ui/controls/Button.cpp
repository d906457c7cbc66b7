/*
 * Constructs the set's push button and runs InitializeFramework on it, as every control here does.
 */
#include "ui/controls/Button.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLButton::TQDLButton(QWidget* Parent) : QPushButton(Parent) { InitializeFramework(); }

}  // namespace velvorin
