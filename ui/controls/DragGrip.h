#pragma once
// A grip of parallel lines: drawn across the control every Spacing line widths.
#include <QWidget>

namespace velvorin {

enum class TQDLDragGripOrientation { Vertical, Horizontal };

class TQDLDragGrip : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLDragGrip(QWidget* parent = nullptr);
  TQDLDragGripOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TQDLDragGripOrientation value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  // The positions of the lines along the grip for a line thickness t.
  static std::vector<double> LinePositions(double extent, double thickness, int spacing);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TQDLDragGripOrientation FOrientation = TQDLDragGripOrientation::Vertical;
  int FSpacing = 2;
};

}  // namespace velvorin
