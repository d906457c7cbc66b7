#include "ui/controls/ProgressBar.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLProgressBar::TQDLProgressBar(QWidget* parent) : QProgressBar(parent) { InitializeFramework(); }

}  // namespace velvorin
