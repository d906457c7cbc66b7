#pragma once
// The set's group box: without a caption no caption gap is left in its frame.
#include <QGroupBox>

namespace velvorin {

class TQDLGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TQDLGroupBox(QWidget* Parent = nullptr);
  explicit TQDLGroupBox(const QString& Title, QWidget* Parent = nullptr);
  void SetCaption(const QString& Title);
  bool Captionless() const { return title().isEmpty(); }

 private:
  void UpdateCaptionSpace();
};

}  // namespace velvorin
