#include "ui/controls/ColorSelector.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/DefaultPath.h"

namespace velvorin {

namespace {
// The swap button: the built-in swap arrows, clickable.
class TSwapButton : public QWidget {
 public:
  std::function<void()> OnClick;
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintDefaultPath(painter, QRectF(rect()), TQDLPathSource::SwapColors,
                     StyleElementColor("colorselectorstyle.swap.fill", GetStyleColor(StyleColor::Foreground)));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
  }
};

int Round(double v) { return int(std::nearbyint(v)); }
}  // namespace

TQDLColorSelector::TQDLColorSelector(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  resize(41, 41);
  FBackground = new TQDLColorPanel(this);
  FBackground->setObjectName(QStringLiteral("background"));
  FBackground->SetSingleBorder(false);
  FForeground = new TQDLColorPanel(this);
  FForeground->setObjectName(QStringLiteral("foreground"));
  FForeground->SetSingleBorder(false);
  auto* swap = new TSwapButton(this);
  swap->setObjectName(QStringLiteral("swap"));
  swap->setGeometry(1, 29, 11, 11);
  FSwap = swap;
  FReset = new TQDLColorResetButton(this);
  FReset->setObjectName(QStringLiteral("reset"));
  FReset->setGeometry(29, 1, 11, 11);
  FForeground->SetValue(FForegroundColor);
  FBackground->SetValue(FBackgroundColor);
  FForeground->SetSelected(true);
  FForeground->OnClick = [this](TQDLColorPanel*) {
    SetSelected(TQDLColorSelectorSelected::Foreground);
    if (OnForegroundClick) OnForegroundClick(this);
  };
  FBackground->OnClick = [this](TQDLColorPanel*) {
    SetSelected(TQDLColorSelectorSelected::Background);
    if (OnBackgroundClick) OnBackgroundClick(this);
  };
  FForeground->OnDblClick = [this](TQDLColorPanel*) {
    if (OnForegroundDblClick) OnForegroundDblClick(this);
  };
  FBackground->OnDblClick = [this](TQDLColorPanel*) {
    if (OnBackgroundDblClick) OnBackgroundDblClick(this);
  };
  swap->OnClick = [this] {
    if (FSwap->isVisible() && OnSwapClick) OnSwapClick(this);
  };
  FReset->OnClick = [this](TQDLColorResetButton*) {
    if (FReset->isVisible() && OnResetClick) OnResetClick(this);
  };
  LayoutParts();
}

void TQDLColorSelector::LayoutParts() {
  GuardFramework("TQDLColorSelector", [this] {
    const int W = width(), H = height();
    const int a = Round(W / 6.0), b = Round(W / 2.0), c = Round(H / 2.0);
    const int w = b + a, h = c + a;
    FBackground->setGeometry(0, 0, w, h);
    FForeground->setGeometry(W - w, H - h, w, h);
    const int m = std::min(W - w - 3, 11), n = std::min(H - h - 3, 11);
    FSwap->setGeometry(FSwap->x(), H - n - 1, n, m);
    FReset->setGeometry(W - m - 1, FReset->y(), n, m);
  });
}

void TQDLColorSelector::resizeEvent(QResizeEvent*) { LayoutParts(); }

void TQDLColorSelector::SetForegroundColor(TAlphaColor value) {
  if (value == FForegroundColor) return;
  FForegroundColor = value;
  FForeground->SetValue(value);
}

void TQDLColorSelector::SetBackgroundColor(TAlphaColor value) {
  if (value == FBackgroundColor) return;
  FBackgroundColor = value;
  FBackground->SetValue(value);
}

void TQDLColorSelector::SetSelected(TQDLColorSelectorSelected value) {
  if (value == FSelected) return;
  FSelected = value;
  FForeground->SetSelected(value == TQDLColorSelectorSelected::Foreground);
  FBackground->SetSelected(value == TQDLColorSelectorSelected::Background);
  if (OnSelectedChanged) OnSelectedChanged(this);
}

void TQDLColorSelector::SetOptions(TQDLColorSelectorOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  FSwap->setVisible(value & SwapBtn);
  FReset->setVisible(value & ResetBtn);
}

void TQDLColorSelector::SetSwapHint(const QString& value) {
  if (value == FSwapHint) return;
  FSwapHint = value;
  FSwap->setToolTip(value);
}

void TQDLColorSelector::SetResetHint(const QString& value) {
  if (value == FResetHint) return;
  FResetHint = value;
  FReset->setToolTip(value);
}

TAlphaColor TQDLColorSelector::SelectedColor() const {
  switch (FSelected) {
    case TQDLColorSelectorSelected::Foreground: return FForegroundColor;
    case TQDLColorSelectorSelected::Background: return FBackgroundColor;
  }
  throw std::logic_error("Unsupported selected value");
}

void TQDLColorSelector::SetSelectedColor(TAlphaColor value) {
  switch (FSelected) {
    case TQDLColorSelectorSelected::Foreground: SetForegroundColor(value); return;
    case TQDLColorSelectorSelected::Background: SetBackgroundColor(value); return;
  }
  throw std::logic_error("Unsupported selected value");
}

}  // namespace velvorin
