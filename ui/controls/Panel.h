#pragma once
// The set's plain panel.
#include <QFrame>

namespace velvorin {

class TQDLPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TQDLPanel(QWidget* Parent = nullptr);
};

}  // namespace velvorin
