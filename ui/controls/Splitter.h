#pragma once
// The set's splitter; Transparent leaves its handle unfilled.
#include <QSplitter>

namespace velvorin {

class TQDLSplitter : public QSplitter {
  Q_OBJECT
 public:
  explicit TQDLSplitter(Qt::Orientation Orientation, QWidget* Parent = nullptr);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

 private:
  void UpdateBackground();
  bool FTransparent = false;
};

}  // namespace velvorin
