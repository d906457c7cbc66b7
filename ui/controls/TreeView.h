#pragma once
// The set's tree view; base of the layer and selection views.
#include <QTreeWidget>

namespace velvorin {

class TQDLTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TQDLTreeView(QWidget* Parent = nullptr);
};

}  // namespace velvorin
