#pragma once
// A tool button that opens its popup menu under itself on a click; no right-click menu.
#include <QToolButton>

namespace velvorin {

class TQDLPopupMenuButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TQDLPopupMenuButton(QWidget* Parent = nullptr);
  // The screen point where the menu opens: the button's bottom-left corner.
  QPoint PopupPoint() const;

 protected:
  void contextMenuEvent(QContextMenuEvent* Event) override;
};

}  // namespace velvorin
