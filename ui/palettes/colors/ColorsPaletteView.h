#pragma once
// The widgets of the Colors palette: the foreground/background pair with its swap and
// reset buttons and the clone-colour button at the bottom left, three channel bars
// (red, green, blue) at the bottom right, and the colour wheel or hue cube filling the
// rest. The frame binds them to the current colours.
#include <QWidget>

#include "tessel/ColorTypes.h"
#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorSelector;
class TQDLColorPicker;
class TQDLColorTrackBarEdit;
class TQDLSpeedButton;

// Control colours carry alpha 255; the colour service's colours carry none.
inline TAlphaColor ToAlphaColor(const TColorRGB8& Color) {
  return 0xFF000000u | (uint32_t(Color.R) << 16) | (uint32_t(Color.G) << 8) | Color.B;
}
inline TColorRGB8 ToColorRGB8(TAlphaColor Color) {
  return TColorRGB8{uint8_t(Color), uint8_t(Color >> 8), uint8_t(Color >> 16)};
}

class TColorsPaletteView : public QWidget {
  Q_OBJECT
 public:
  explicit TColorsPaletteView(QWidget* Parent);

  TQDLColorSelector* ColorSelector = nullptr;
  TQDLSpeedButton* CloneModeBtn = nullptr;
  TQDLColorTrackBarEdit* ColorRedBar = nullptr;
  TQDLColorTrackBarEdit* ColorGreenBar = nullptr;
  TQDLColorTrackBarEdit* ColorBlueBar = nullptr;
  TQDLColorPicker* ColorPicker = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void LayoutParts();
  QWidget* FLabels[3] = {};
};

}  // namespace velvorin
