#pragma once
// The set's radio button; with AutoWidth it is exactly as wide as its box and text.
#include <QRadioButton>

namespace velvorin {

class TQDLRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit TQDLRadioButton(QWidget* Parent = nullptr);
  explicit TQDLRadioButton(const QString& Text, QWidget* Parent = nullptr);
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
