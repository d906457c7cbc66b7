/*
 * Runs InitializeFramework on construction and otherwise acts as a plain QListWidget.
 */
#include "ui/controls/ListBox.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLListBox::TQDLListBox(QWidget* Parent) : QListWidget(Parent) { InitializeFramework(); }

}  // namespace velvorin
