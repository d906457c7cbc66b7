#pragma once
// The set's push button: painted by the style data like every control of the set.
#include <QPushButton>

namespace velvorin {

class TQDLButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TQDLButton(QWidget* Parent = nullptr);
};

}  // namespace velvorin
