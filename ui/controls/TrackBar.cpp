#include "ui/controls/TrackBar.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLTrackBar::TQDLTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) { InitializeFramework(); }

}  // namespace velvorin
