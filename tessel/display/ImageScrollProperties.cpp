#include "tessel/display/ImageScrollProperties.h"

#include "tessel/display/ImageViewer.h"

namespace velvorin {

namespace {
void Place(QWidget* W, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  W->setGeometry(Left, Top, std::max(Right - Left, 0), std::max(Bottom - Top, 0));
}
}  // namespace

TTesselScrollProperties::TTesselScrollProperties(TTesselCustomImageViewer* Image) : FImage(Image) {
  // The image control paints only its viewport and claims to be opaque, so nothing is
  // drawn beneath the status bar's place: it fills itself, in the scroll bars' colour,
  // or it would keep whatever was painted there before (old text, a previous style).
  FStatusBar = new QWidget(Image);
  FStatusBar->setBackgroundRole(QPalette::Base);
  FStatusBar->setAutoFillBackground(true);
  FHScroll = new QScrollBar(Qt::Horizontal, Image);
  FVScroll = new QScrollBar(Qt::Vertical, Image);
  FCorner = new QWidget(Image);
  FCorner->setFocusPolicy(Qt::NoFocus);
  FCorner->setAutoFillBackground(true);
  for (QScrollBar* bar : {FHScroll, FVScroll}) {
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(bar, &QScrollBar::valueChanged, [this, bar](int) { Changed(bar); });
  }
}

TTesselScrollProperties::~TTesselScrollProperties() {
  delete FCorner;
  delete FVScroll;
  delete FHScroll;
  delete FStatusBar;
}

int32_t TTesselScrollProperties::StatusBarSize() const {
  return FImage->HasOption(TTesselImageBoxOption::StatusBar) ? FStatusBarSize : 0;
}

void TTesselScrollProperties::SetStatusBarSize(int32_t Value) {
  if (Value == FStatusBarSize) return;
  FStatusBarSize = Value;
  FImage->UpdateScrollBars();
}

void TTesselScrollProperties::SetIncrement(int32_t Value) {
  FHScroll->setSingleStep(Value);
  FVScroll->setSingleStep(Value);
}

void TTesselScrollProperties::Changed(QScrollBar* Bar) {
  if (Bar->hasFocus() && FImage->HasOption(TTesselImageBoxOption::AutoFocus)) FImage->SafeSetFocus();
  if (FOnChange) FOnChange(Bar);
}

void TTesselScrollProperties::UpdateRange(int32_t HRange, int32_t VRange) {
  FHScroll->setRange(0, HRange);
  FVScroll->setRange(0, VRange);
}

void TTesselScrollProperties::Align(const TRect& V) {
  const int32_t sb = StatusBarSize();
  const int32_t w = FImage->width(), h = FImage->height();
  Place(FHScroll, V.Left + sb, V.Bottom, V.Right, h);
  Place(FVScroll, V.Right, V.Top, w, V.Bottom);
  Place(FCorner, V.Right, V.Bottom, w, h);
  Place(FStatusBar, V.Left, V.Bottom, V.Left + sb, h);
}

}  // namespace velvorin
