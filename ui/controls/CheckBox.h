#pragma once
// The set's check box; with AutoWidth it is exactly as wide as its box and text.
#include <QCheckBox>

namespace velvorin {

class TQDLCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TQDLCheckBox(QWidget* Parent = nullptr);
  explicit TQDLCheckBox(const QString& Text, QWidget* Parent = nullptr);
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool Value);

 protected:
  bool event(QEvent* Event) override;

 private:
  void FitWidth();
  bool FAutoWidth = false;
  bool FInFitWidth = false;
};

}  // namespace velvorin
