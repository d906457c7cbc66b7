#pragma once
// The set's splitter; Transparent leaves its handle unfilled.
#include <QSplitter>

namespace velvorin {

class TQDLSplitter : public QSplitter {
  Q_OBJECT
 public:
  explicit TQDLSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

 private:
  void UpdateBackground();
  bool FTransparent = false;
};

}  // namespace velvorin
