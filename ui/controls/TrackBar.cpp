/*
 * Builds the set's horizontal track bar through the framework's initialization.
 */
#include "ui/controls/TrackBar.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLTrackBar::TQDLTrackBar(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) { InitializeFramework(); }

}  // namespace velvorin
