#pragma once
// The set's progress bar.
#include <QProgressBar>

namespace velvorin {

class TQDLProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit TQDLProgressBar(QWidget* Parent = nullptr);
};

}  // namespace velvorin
