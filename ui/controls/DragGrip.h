#pragma once
// A grip of parallel lines: drawn across the control every Spacing line widths.
#include <QWidget>

namespace velvorin {

enum class TQDLDragGripOrientation { Vertical, Horizontal };

class TQDLDragGrip : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLDragGrip(QWidget* Parent = nullptr);
  TQDLDragGripOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TQDLDragGripOrientation Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  // The positions of the lines along the grip for a line thickness t.
  static std::vector<double> LinePositions(double Extent, double Thickness, int Spacing);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQDLDragGripOrientation FOrientation = TQDLDragGripOrientation::Vertical;
  int FSpacing = 2;
};

}  // namespace velvorin
