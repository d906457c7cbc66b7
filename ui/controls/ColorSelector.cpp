/*
 * Lays out a foreground/background colour pair as two overlapping swatch panels, with small swap
 * and reset buttons at the free corners. The selector holds both colours and the selection and
 * mirrors them into the panels. It turns a panel click into a selection change, followed by the
 * matching click callback. Layout scales the panels with the widget size and caps the buttons at
 * 11 pixels.
 */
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
  void mouseReleaseEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
  }
};

// Rounds with the current floating-point rounding mode, which rounds ties to even by default.
int Round(double V) { return int(std::nearbyint(V)); }
}  // namespace

TQDLColorSelector::TQDLColorSelector(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(41, 41);
  // The background panel is created before the foreground one so that the foreground, as the later
  // sibling, is stacked on top where they overlap. The buttons are created later still and sit
  // above both.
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
  // Matches the default selection, which is Foreground.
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
    // Clicks are only reported while the button is visible, which SetOptions controls.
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
    // For the default 41 by 41: a = 7, and b and c = 20 (20.5 rounds to even), so each panel is 27
    // by 27, with the background at (0, 0) and the foreground at (14, 14). m and n are 11, which
    // puts swap at (1, 29) and reset at (29, 1), the same as the constructor's geometry.
    const int a = Round(W / 6.0), b = Round(W / 2.0), c = Round(H / 2.0);
    const int w = b + a, h = c + a;
    FBackground->setGeometry(0, 0, w, h);
    FForeground->setGeometry(W - w, H - h, w, h);
    const int m = std::min(W - w - 3, 11), n = std::min(H - h - 3, 11);
    // The swap button keeps its x and the reset button keeps its y; only the other coordinate
    // follows the size.
    FSwap->setGeometry(FSwap->x(), H - n - 1, n, m);
    FReset->setGeometry(W - m - 1, FReset->y(), n, m);
  });
}

void TQDLColorSelector::resizeEvent(QResizeEvent*) { LayoutParts(); }

void TQDLColorSelector::SetForegroundColor(TAlphaColor Value) {
  if (Value == FForegroundColor) return;
  FForegroundColor = Value;
  // Only the panel is updated; no callback reports colour changes.
  FForeground->SetValue(Value);
}

void TQDLColorSelector::SetBackgroundColor(TAlphaColor Value) {
  if (Value == FBackgroundColor) return;
  FBackgroundColor = Value;
  FBackground->SetValue(Value);
}

void TQDLColorSelector::SetSelected(TQDLColorSelectorSelected Value) {
  if (Value == FSelected) return;
  FSelected = Value;
  FForeground->SetSelected(Value == TQDLColorSelectorSelected::Foreground);
  FBackground->SetSelected(Value == TQDLColorSelectorSelected::Background);
  if (OnSelectedChanged) OnSelectedChanged(this);
}

void TQDLColorSelector::SetOptions(TQDLColorSelectorOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  FSwap->setVisible(Value & SwapBtn);
  FReset->setVisible(Value & ResetBtn);
}

void TQDLColorSelector::SetSwapHint(const QString& Value) {
  if (Value == FSwapHint) return;
  FSwapHint = Value;
  FSwap->setToolTip(Value);
}

void TQDLColorSelector::SetResetHint(const QString& Value) {
  if (Value == FResetHint) return;
  FResetHint = Value;
  FReset->setToolTip(Value);
}

TAlphaColor TQDLColorSelector::SelectedColor() const {
  switch (FSelected) {
    case TQDLColorSelectorSelected::Foreground: return FForegroundColor;
    case TQDLColorSelectorSelected::Background: return FBackgroundColor;
  }
  // Reached only for a value outside the two enumerators.
  throw std::logic_error("Unsupported selected value");
}

void TQDLColorSelector::SetSelectedColor(TAlphaColor Value) {
  switch (FSelected) {
    case TQDLColorSelectorSelected::Foreground: SetForegroundColor(Value); return;
    case TQDLColorSelectorSelected::Background: SetBackgroundColor(Value); return;
  }
  throw std::logic_error("Unsupported selected value");
}

}  // namespace velvorin
