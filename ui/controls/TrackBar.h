#pragma once
// The set's track bar (a horizontal slider unless told otherwise); a scrub label
// can drive it.
#include <QSlider>

#include "ui/controls/ScrubTarget.h"

namespace velvorin {

class TQDLTrackBar : public QSlider, public IScrubTarget {
  Q_OBJECT
 public:
  explicit TQDLTrackBar(QWidget* Parent = nullptr);
  double ScrubValue() const override { return value(); }
  void SetScrubValue(double V) override { setValue(int(V)); }
};

}  // namespace velvorin
