#include "ui/controls/TreeView.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLTreeView::TQDLTreeView(QWidget* parent) : QTreeWidget(parent) { InitializeFramework(); }

}  // namespace velvorin
