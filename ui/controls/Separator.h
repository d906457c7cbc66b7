#pragma once
// Lines in the style's colours: the vertical tool bar separator (style colour 1) and
// the separator along one edge or the diagonal (style colour 29).
#include <QWidget>

namespace velvorin {

enum class TLineType { Diagonal, Top, Left, Bottom, Right };

class TQDLSeparator : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLSeparator(QWidget* Parent = nullptr);
  TLineType LineType() const { return FLineType; }
  void SetLineType(TLineType Value);
  // The line's two ends inside a shape rectangle for the line type.
  static QLineF LineFor(TLineType Type, const QRectF& Shape, double Thickness);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize sizeHint() const override { return {40, 20}; }
  virtual int ColorIndex() const;

 private:
  TLineType FLineType = TLineType::Top;
};

class TQDLToolbarSeparator : public TQDLSeparator {
  Q_OBJECT
 public:
  explicit TQDLToolbarSeparator(QWidget* Parent = nullptr);

 protected:
  QSize sizeHint() const override { return {13, 36}; }
  int ColorIndex() const override;
};

}  // namespace velvorin
