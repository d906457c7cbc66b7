#pragma once
// One auto-hide side's panel groups: their tabs stand on the side's strip, and at most
// one panel at a time slides out over the main window, with a splitter on its inner
// edge. The slide takes 100 ms and is stepped at the display's refresh rate.
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/docking/LayoutPanel.h"

namespace velvorin {

class TFireDockControlPanel;
class TFireDockAutoHidePanelSplitter;

// Milliseconds of a steady clock; tests replace it to step an animation.
using TAnimationClock = std::function<int64_t()>;
void SetAnimationClock(TAnimationClock Clock);
int64_t AnimationClockNow();

class TFireDockAutoHideLayoutPanel : public TFireDockLayoutPanel {
  Q_OBJECT
 public:
  struct TAnimation {
    QRectF Rect;  // the panel's rectangle when fully out
    bool OpenPanel = false;
    int64_t Time = 0;  // start, AnimationClockNow
    int Duration = 100;
  };
  static constexpr int AnimationDuration = 100;

  explicit TFireDockAutoHideLayoutPanel(TFireDockPanelManager* Manager);
  ~TFireDockAutoHideLayoutPanel() override;

  Kind GetLayoutType() const override { return Kind::AutoHide; }
  // The side of the auto-hide window hosting the panel; NoDockPanelArea outside one.
  TFireDockPanelArea GetDockArea() const;
  TFireDockControlPanel* ActivePanel() const { return FActivePanel; }
  // Closes every side at once, then slides Panel out (and focuses it).
  void ShowActivePanel(TFireDockControlPanel* Panel, bool Focus);
  // Slides the active panel in, or hides it at once.
  void CloseActivePanel(bool Animated);
  bool HasAnimatoin() const { return FAnimation != nullptr; }
  const TAnimation* Animation() const { return FAnimation.get(); }
  // Limits for the side splitter; with HasSplitter its thickness counts along the side.
  void CalcMinMaxInfo(TFireDockMinMaxSize& MinMaxSize, bool HasSplitter);
  void SetGeometry(const QRectF& Rect) override;
  // Follows the window during an animation: the new rectangle becomes the target.
  void SetGeometryAnimated(const QRectF& Rect);
  // One animation step (the timer calls it; tests call it after moving the clock).
  void DoAnimationTimer();
  TFireDockAutoHidePanelSplitter* Splitter() const { return FSplitter; }

  void ChildLayoutChanged() override;
  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;

 protected:
  void AddChildPanel(TFireDockPanelBase* Panel) override;
  void RemoveChildPanel(TFireDockPanelBase* Panel) override;
  void StartAnimation(bool OpenPanel);
  void StopAnimation();

 private:
  int FItemsLength = 0;
  bool FCollapseWindow = false;
  TFireDockControlPanel* FActivePanel = nullptr;
  QTimer* FAnimationTimer;
  std::unique_ptr<TAnimation> FAnimation;
  TFireDockAutoHidePanelSplitter* FSplitter;
};

}  // namespace velvorin
