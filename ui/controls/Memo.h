#pragma once
// The set's multi-line plain-text edit; its context menu passes the framework's hook.
#include <QPlainTextEdit>

namespace velvorin {

class TQDLMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TQDLMemo(QWidget* Parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* Event) override;
};

}  // namespace velvorin
