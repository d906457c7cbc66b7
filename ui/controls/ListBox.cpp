#include "ui/controls/ListBox.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLListBox::TQDLListBox(QWidget* parent) : QListWidget(parent) { InitializeFramework(); }

}  // namespace velvorin
