/*
 * Runs InitializeFramework on construction and otherwise acts as a plain QFrame.
 */
#include "ui/controls/Panel.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLPanel::TQDLPanel(QWidget* Parent) : QFrame(Parent) { InitializeFramework(); }

}  // namespace velvorin
