#pragma once
// The set's one-line edit; its context menu goes through the framework's menu hook
// so that it can be translated.
#include <QLineEdit>

namespace velvorin {

class TQDLEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TQDLEdit(QWidget* Parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* Event) override;
};

}  // namespace velvorin
