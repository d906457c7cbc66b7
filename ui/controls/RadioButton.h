#pragma once
// The set's radio button; with AutoWidth it is exactly as wide as its box and text.
#include <QRadioButton>

namespace velvorin {

class TQDLRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit TQDLRadioButton(QWidget* parent = nullptr);
  explicit TQDLRadioButton(const QString& text, QWidget* parent = nullptr);
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value);

 protected:
  bool event(QEvent* event) override;

 private:
  void FitWidth();
  bool FAutoWidth = false;
  bool FInFitWidth = false;
};

}  // namespace velvorin
