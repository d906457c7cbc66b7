/*
 * Builds the set's tree widget through the framework's initialization.
 */
#include "ui/controls/TreeView.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLTreeView::TQDLTreeView(QWidget* Parent) : QTreeWidget(Parent) { InitializeFramework(); }

}  // namespace velvorin
