/*
 * Builds the Colors palette's widgets and places them by hand, without a layout. The bottom 72
 * pixels hold the colour pair and clone button on the left and three labelled channel bars on the
 * right. The picker fills the space above, and LayoutParts recomputes all geometry on every
 * resize.
 */
#include "ui/palettes/colors/ColorsPaletteView.h"

#include <QLabel>

#include "platform/ui/SvgImageList.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorTrackBar.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

namespace {
constexpr int BottomHeight = 72;
constexpr int BottomLeftWidth = 50;
constexpr int RowHeight = 24;
constexpr int Margin = 4;
// The shared button image of the clone-colour button ("Rubber Stamp").
constexpr int CloneImageIndex = 13;
}  // namespace

TColorsPaletteView::TColorsPaletteView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("ColorsPaletteView"));
  ColorSelector = new TQDLColorSelector(this);
  ColorSelector->setObjectName(QStringLiteral("ColorSelector"));
  CloneModeBtn = new TQDLSpeedButton(this);
  CloneModeBtn->setObjectName(QStringLiteral("CloneModeBtn"));
  CloneModeBtn->setCheckable(true);
  CloneModeBtn->setToolTip(QStringLiteral("Clone color"));
  // The clone button gets its icon only when the shared resources exist; otherwise it stays blank.
  if (TSharedResources* shared = TSharedResources::Instance())
    CloneModeBtn->setIcon(shared->ButtonImages->Icon(CloneImageIndex));
  const char* names[] = {"R", "G", "B"};
  const TQDLColorTrackBarChannel channels[] = {TQDLColorTrackBarChannel::Red, TQDLColorTrackBarChannel::Green,
                                               TQDLColorTrackBarChannel::Blue};
  // Pointers to the public fields let the loop below fill ColorRedBar, ColorGreenBar and
  // ColorBlueBar in channel order.
  TQDLColorTrackBarEdit** bars[] = {&ColorRedBar, &ColorGreenBar, &ColorBlueBar};
  const char* barNames[] = {"ColorRedBar", "ColorGreenBar", "ColorBlueBar"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(names[i]), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    FLabels[i] = label;
    auto* bar = new TQDLColorTrackBarEdit(this);
    bar->setObjectName(QString::fromLatin1(barNames[i]));
    bar->SetChannel(channels[i]);
    // The 0 to 255 range matches one byte per channel of the service's colours.
    bar->SetMinValue(0);
    bar->SetMaxValue(255);
    bar->SetEditWidth(28);
    bar->SetSpacing(2);
    // NoFocus keeps clicks on the bars from taking keyboard focus.
    bar->setFocusPolicy(Qt::NoFocus);
    *bars[i] = bar;
  }
  ColorPicker = new TQDLColorPicker(this);
  ColorPicker->setObjectName(QStringLiteral("ColorPicker"));
  ColorPicker->SetStyle(TQDLColorPickerStyle::Wheel);
  setMinimumSize(230, 170);
  LayoutParts();
}

void TColorsPaletteView::resizeEvent(QResizeEvent* Event) {
  // The base handler runs first, so width() and height() already hold the new size.
  QWidget::resizeEvent(Event);
  LayoutParts();
}

void TColorsPaletteView::LayoutParts() {
  const int w = width(), h = height();
  // At 230 by 230, bottom is 158: the picker gets (4,4) with size 222 by 150, the pair (4,160),
  // the clone button (13,204), and bar rows start at 158, 182 and 206.
  const int bottom = h - BottomHeight;
  // The 10-pixel floor keeps a positive size when the view is squeezed below its minimum.
  ColorPicker->setGeometry(Margin, Margin, std::max(w - 2 * Margin, 10), std::max(bottom - 2 * Margin, 10));
  ColorSelector->setGeometry(Margin, bottom + 2, 41, 41);
  CloneModeBtn->setGeometry(13, bottom + 46, 23, 22);
  TQDLColorTrackBarEdit* bars[] = {ColorRedBar, ColorGreenBar, ColorBlueBar};
  for (int i = 0; i < 3; ++i) {
    const int top = bottom + i * RowHeight;
    FLabels[i]->setGeometry(BottomLeftWidth + 10, top, 10, RowHeight - Margin);
    const int left = BottomLeftWidth + 24;
    // Bars start at x 74 and stretch to the right margin: 230 - 74 - 4 = 152 wide, never below 40.
    bars[i]->setGeometry(left, top + 1, std::max(w - left - Margin, 40), RowHeight - Margin);
  }
}

}  // namespace velvorin
