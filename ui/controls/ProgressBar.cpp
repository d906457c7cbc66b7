/*
 * A QProgressBar that calls InitializeFramework when it is constructed.
 */
#include "ui/controls/ProgressBar.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLProgressBar::TQDLProgressBar(QWidget* Parent) : QProgressBar(Parent) { InitializeFramework(); }

}  // namespace velvorin
