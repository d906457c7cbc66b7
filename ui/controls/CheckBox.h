#pragma once
// The set's check box; with AutoWidth it is exactly as wide as its box and text.
#include <QCheckBox>

namespace velvorin {

class TQDLCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TQDLCheckBox(QWidget* parent = nullptr);
  explicit TQDLCheckBox(const QString& text, QWidget* parent = nullptr);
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
