#pragma once
// The set's list box; base of the preset and history views.
#include <QListWidget>

namespace velvorin {

class TQDLListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TQDLListBox(QWidget* Parent = nullptr);
};

}  // namespace velvorin
