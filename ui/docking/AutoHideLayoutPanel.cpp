/*
 * Slides one panel group at a time out of an auto-hide side and back, and lays that group out with
 * a splitter on its inner edge. ShowActivePanel and CloseActivePanel start an animation that a
 * precise timer steps about once per display frame. Each step shifts the target rectangle toward
 * the side by the part not yet shown, and the last step of a closing slide hides the panel. Only
 * the group holding the active panel is shown; other children stay hidden.
 */
#include "ui/docking/AutoHideLayoutPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <chrono>

#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/Splitters.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin {

namespace {

// Function-local static, built on first use; while the function is empty the steady clock is used
// instead.
TAnimationClock& Clock() {
  static TAnimationClock clock;
  return clock;
}

// One frame of the display: the slide is stepped as often as the screen can show it.
int FrameInterval() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal rate = screen ? screen->refreshRate() : 60;
  // 60 Hz gives 1000 / 60 = 16 ms and 144 Hz gives 6 ms; a rate under 1 counts as 1, and the
  // resulting 1000 ms is clamped to 40. Without a primary screen 60 Hz is assumed.
  return std::clamp(int(1000 / std::max<qreal>(rate, 1)), 1, 40);
}

}  // namespace

void SetAnimationClock(TAnimationClock Value) { Clock() = std::move(Value); }

int64_t AnimationClockNow() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TFireDockAutoHideLayoutPanel::TFireDockAutoHideLayoutPanel(TFireDockPanelManager* Manager)
    : TFireDockLayoutPanel(Manager, DockClassName::AutoHideLayoutPanel),
      FAnimationTimer(new QTimer(this)),
      FSplitter(new TFireDockAutoHidePanelSplitter(this)) {
  FAnimationTimer->setTimerType(Qt::PreciseTimer);
  FAnimationTimer->setInterval(FrameInterval());
  connect(FAnimationTimer, &QTimer::timeout, this, [this] { DoAnimationTimer(); });
}

TFireDockAutoHideLayoutPanel::~TFireDockAutoHideLayoutPanel() { StopAnimation(); }

TFireDockPanelArea TFireDockAutoHideLayoutPanel::GetDockArea() const {
  auto* window = dynamic_cast<TFireDockAutoHideWindow*>(FDockWindow);
  return window ? window->GetDockArea() : NoDockPanelArea;
}

void TFireDockAutoHideLayoutPanel::ShowActivePanel(TFireDockControlPanel* Panel, bool) {
  // All auto-hide panels are closed at once before the new one opens; a Panel without a tabbed
  // group parent then leaves nothing shown.
  if (FManager) FManager->CloseAutoHidePanels(false);
  auto* group = Panel ? dynamic_cast<TFireDockTabbedLayoutPanel*>(Panel->GetParentPanel()) : nullptr;
  if (!group) return;
  FActivePanel = Panel;
  group->SetActivePanel(Panel, true, true);
  StartAnimation(true);
}

void TFireDockAutoHideLayoutPanel::CloseActivePanel(bool Animated) {
  if (!FActivePanel) return;
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(FActivePanel->GetParentPanel());
  if (!group) return;
  // The animated close only starts the slide; when it ends, DoAnimationTimer calls back here with
  // false to do the hiding.
  if (Animated) {
    StartAnimation(false);
    return;
  }
  // The animation is stopped first so no later tick moves the panel after it is hidden.
  StopAnimation();
  group->SetActivePanel(nullptr, true, true);
  FActivePanel = nullptr;
  hide();
}

void TFireDockAutoHideLayoutPanel::StartAnimation(bool OpenPanel) {
  if (!FAnimation) FAnimation = std::make_unique<TAnimation>();
  // A running animation is reused and restarted from now, and the current geometry becomes the
  // fully-out rectangle.
  FAnimation->Time = AnimationClockNow();
  FAnimation->OpenPanel = OpenPanel;
  FAnimation->Duration = AnimationDuration;
  FAnimation->Rect = FGeometry;
  FAnimationTimer->start();
}

void TFireDockAutoHideLayoutPanel::StopAnimation() {
  FAnimationTimer->stop();
  FAnimation.reset();
}

void TFireDockAutoHideLayoutPanel::DoAnimationTimer() {
  if (!FAnimation) return;
  // Negative elapsed time is clamped to 0. For a 100 ms slide 40 ms in, t = 0.4, so opening gives
  // k = 0.4 and closing k = 0.6; on a left side 200 wide, opening shifts the rectangle by 200 x
  // (0.4 - 1) = -120, leaving 80 pixels shown.
  const int64_t elapsed = std::max<int64_t>(0, AnimationClockNow() - FAnimation->Time);
  const double t = double(elapsed) / FAnimation->Duration;
  const double k = FAnimation->OpenPanel ? std::min(1.0, t) : std::max(0.0, 1.0 - t);
  QRectF r = FAnimation->Rect;
  switch (GetDockArea()) {
    case TFireDockPanelArea::LeftDockPanelArea: r.translate(r.width() * (k - 1), 0); break;
    case TFireDockPanelArea::RightDockPanelArea: r.translate(r.width() * (1 - k), 0); break;
    case TFireDockPanelArea::TopDockPanelArea: r.translate(0, r.height() * (k - 1)); break;
    case TFireDockPanelArea::BottomDockPanelArea: r.translate(0, r.height() * (1 - k)); break;
    default: break;
  }
  SetGeometry(r);
  update();
  if (elapsed >= FAnimation->Duration) {
    // OpenPanel is read before anything resets FAnimation; CloseActivePanel(false) already stops
    // the animation, so the StopAnimation after it finds nothing left.
    if (!FAnimation->OpenPanel) CloseActivePanel(false);
    StopAnimation();
  }
}

void TFireDockAutoHideLayoutPanel::SetGeometryAnimated(const QRectF& Rect) {
  // Without a running slide the rectangle applies directly; during one it becomes the new target
  // and a step runs at once so the offset follows the window.
  if (!FAnimation) {
    SetGeometry(Rect);
    return;
  }
  FAnimation->Rect = Rect;
  DoAnimationTimer();
}

void TFireDockAutoHideLayoutPanel::SetGeometry(const QRectF& Rect) {
  // The side's strip stays above (its window raises both), so the panel slides out
  // from under the strip.
  TFireDockPanelBase::SetGeometry(Rect);
  // Child geometry is in the panel's own coordinates. On left and top sides the group takes the
  // active panel's dock size and the splitter the rest; on right and bottom the splitter takes the
  // first SplitterSize pixels and the group the rest.
  const qreal s = SplitterSize;
  const QRectF f(0, 0, Rect.width(), Rect.height());
  QRectF splitterRect;
  TFireDockPanelBase* activeGroup = FActivePanel ? FActivePanel->GetParentPanel() : nullptr;
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (child != activeGroup) {
      child->SetPanelVisible(false);
      continue;
    }
    const QSizeF dock = FActivePanel->DockSize();
    QRectF r = f;
    splitterRect = f;
    switch (GetDockArea()) {
      case TFireDockPanelArea::LeftDockPanelArea:
        r.setRight(dock.width());
        splitterRect.setLeft(dock.width());
        break;
      case TFireDockPanelArea::RightDockPanelArea:
        r.setLeft(s);
        splitterRect.setRight(s);
        break;
      case TFireDockPanelArea::TopDockPanelArea:
        r.setBottom(dock.height());
        splitterRect.setTop(dock.height());
        break;
      case TFireDockPanelArea::BottomDockPanelArea:
        r.setTop(s);
        splitterRect.setBottom(s);
        break;
      default: break;
    }
    child->SetGeometry(r);
    child->SetPanelVisible(true);
  }
  // With no active group the splitter rectangle stays null and empty, so the splitter is hidden;
  // when shown it is raised above the group.
  const bool splitterVisible = !splitterRect.isEmpty();
  FSplitter->setGeometry(RectFToRect(splitterRect));
  FSplitter->setVisible(splitterVisible);
  if (splitterVisible) FSplitter->raise();
}

void TFireDockAutoHideLayoutPanel::CalcMinMaxInfo(TFireDockMinMaxSize& MinMaxSize, bool HasSplitter) {
  MinMaxSize.MinSize = QSizeF(0, 0);
  MinMaxSize.MaxSize = QSizeF(100000, 100000);
  if (!FActivePanel) return;
  // The limits of the slid-out group: a palette keeps its minimum and maximum out here
  // as it does docked (the side panel itself has none).
  if (TFireDockPanelBase* group = FActivePanel->GetParentPanel()) group->GetMinMaxData(MinMaxSize);
  AdjustMinMaxClientSize(MinMaxSize, false);
  if (!HasSplitter) return;
  const bool horizontal = IsHorizontalArea(GetDockArea());
  // The splitter's thickness is added to both limits in the dimension IsHorizontalArea picks for
  // the side, so a minimum of m becomes m + SplitterSize.
  MinMaxSize.SetMinSize(horizontal, MinMaxSize.GetMinSize(horizontal) + SplitterSize);
  MinMaxSize.SetMaxSize(horizontal, MinMaxSize.GetMaxSize(horizontal) + SplitterSize);
}

void TFireDockAutoHideLayoutPanel::AddChildPanel(TFireDockPanelBase* Panel) {
  FChildPanelList.push_back(Panel);
  // A new child stays hidden until it holds the active panel when SetGeometry runs.
  Panel->SetPanelVisible(false);
  update();
}

void TFireDockAutoHideLayoutPanel::RemoveChildPanel(TFireDockPanelBase* Panel) {
  const auto it = std::find(FChildPanelList.begin(), FChildPanelList.end(), Panel);
  if (it != FChildPanelList.end()) FChildPanelList.erase(it);
}

void TFireDockAutoHideLayoutPanel::ChildLayoutChanged() {
  TFireDockLayoutPanel::ChildLayoutChanged();
  // A change among the children closes the slide-out at once, then the hosting auto-hide window
  // rebuilds its tabs.
  CloseActivePanel(false);
  if (auto* window = dynamic_cast<TFireDockAutoHideWindow*>(FDockWindow)) window->DoRebuildTabs();
}

TFireDockPanelBase* TFireDockAutoHideLayoutPanel::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockAutoHideLayoutPanel(FManager);
  clone->Assign(this, PanelMap);
  if (PanelMap) (*PanelMap)[this] = clone;
  return clone;
}

void TFireDockAutoHideLayoutPanel::Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) {
  TFireDockPanelBase::Assign(Source, PanelMap);
  auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(Source);
  if (!side) return;
  // The loop walks a copy of the source's list, so reparenting cannot disturb it. Without a map,
  // empty children are skipped, and a child whose Clone returns null, as a control panel's does,
  // adds nothing here.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(side->FChildPanelList)) {
    if (!PanelMap && child->IsEmpty()) continue;
    if (TFireDockPanelBase* copy = child->Clone(PanelMap)) copy->SetParentPanel(this);
  }
}

}  // namespace velvorin
