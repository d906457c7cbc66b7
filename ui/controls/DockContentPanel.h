#pragma once
// The panel that holds a docked palette's content: window fill with a thin border.
#include <QFrame>

namespace velvorin {

class TQDLDockContentPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TQDLDockContentPanel(QWidget* Parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

}  // namespace velvorin
