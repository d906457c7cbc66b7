#include "ui/controls/Panel.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLPanel::TQDLPanel(QWidget* parent) : QFrame(parent) { InitializeFramework(); }

}  // namespace velvorin
