/*
 * Wraps three slider widgets as plug-in track bar controls; each passes its widget's change signal
 * or callback to the handler the plug-in last set. The angle dial keeps its own range and clamps
 * to it.
 */
#include "pluginhost/dialogs/Trackbar.h"

#include <cmath>

namespace velvorin {

namespace {

void Fire(const TChangedHandler& Handler) {
  if (Handler) {
    // Calling a copy keeps the function alive if the handler replaces itself while it runs.
    auto handler = Handler;
    handler();
  }
}

}  // namespace

TPluginTrackbar::TPluginTrackbar() : TPluginWidgetControl(new TQDLTrackBar()) {
  Widget()->setOrientation(Qt::Horizontal);
  Widget()->resize(150, 20);
  QObject::connect(Widget(), &QSlider::valueChanged, Widget(), [this](int) { Fire(FChangedHandler); });
}

TPluginTrackbarEdit::TPluginTrackbarEdit() : TPluginWidgetControl(new TQDLTrackBarEdit()) {
  Widget()->resize(150, 22);
  Widget()->OnChange = [this](TQDLTrackBarEdit*) { Fire(FChangedHandler); };
}

TPluginAngleEdit::TPluginAngleEdit() : TPluginWidgetControl(new TQDLAngleEdit()) {
  Widget()->resize(76, 76);
  Widget()->OnChanged = [this](TQDLAngleEdit*) { Fire(FChangedHandler); };
}

void TPluginAngleEdit::SetValue(int32_t Value) {
  // Swapped bounds still clamp correctly: Min 300 and Max 10 clamp into 10..300.
  const int32_t low = std::min(FMin, FMax), high = std::max(FMin, FMax);
  W()->SetValue(float(std::clamp(Value, low, high)));
}

int32_t TPluginAngleEdit::GetValue() { return int32_t(std::lround(W()->Value())); }

}  // namespace velvorin
