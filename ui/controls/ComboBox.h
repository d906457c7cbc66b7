#pragma once
// The set's combo box; with DropDownFit its list is at least as wide as its widest
// item + 8 pixels.
#include <QComboBox>

namespace velvorin {

class TQDLComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TQDLComboBox(QWidget* Parent = nullptr);
  bool DropDownFit() const { return FDropDownFit; }
  void SetDropDownFit(bool Value) { FDropDownFit = Value; }
  // The width the drop-down list gets.
  int DropDownWidth() const;
  void showPopup() override;

 private:
  bool FDropDownFit = true;
};

}  // namespace velvorin
