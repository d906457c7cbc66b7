// Auto-hide sides: groups collapse to a side's tab strip, slide out over the window
// in 100 ms and back, close when the focus goes elsewhere, and dock back.
#include <gtest/gtest.h>

#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/Splitters.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

// The animation clock stands still unless the test moves it.
class TStoppedClock {
 public:
  TStoppedClock() {
    SetAnimationClock([this] { return FNow; });
  }
  ~TStoppedClock() { SetAnimationClock(nullptr); }
  void Advance(int64_t Milliseconds) { FNow += Milliseconds; }

 private:
  int64_t FNow = 1000;
};

struct TSideScene : TDockScene<> {
  TSideScene(A Side, QSizeF Size) {
    Panel = AddPanel("Side", Side, nullptr, Size);
    Other = AddPanel("Other", Side == A::LeftDockPanelArea ? A::RightDockPanelArea : A::LeftDockPanelArea);
    Manager->SetDockPanelAutoHide(Panel, true);
    testing::ProcessEvents();
    Window_ = Engine()->GetAutoHideWindow(Side);
    Side_ = Window_ ? Window_->GetAutoHidePanel() : nullptr;
  }
  // Clicks the side tab of the panel.
  void ClickTab() {
    TFireDockAutoHideTabBar* bar = Window_->TabBar();
    QTabBar* strip = bar->TabControl()->tabBar();
    const QPoint tab = strip->mapToGlobal(strip->tabRect(0).center());
    testing::Press(Window.get(), tab);
    testing::Release(Window.get(), tab);
    testing::ProcessEvents();
  }
  TFireDockControlPanel* Panel;
  TFireDockControlPanel* Other;
  TFireDockAutoHideWindow* Window_;
  TFireDockAutoHideLayoutPanel* Side_;
};

TEST(AutoHideTest, AGroupMovesToTheSideOfItsAreaAndItsStripTakesRoom) {
  TSideScene scene(A::LeftDockPanelArea, QSizeF(200, 300));
  ASSERT_NE(scene.Window_, nullptr);
  EXPECT_TRUE(scene.Panel->IsAutoHide());
  EXPECT_TRUE(scene.Manager->IsDockPanelAutoHide(scene.Panel));
  EXPECT_EQ(TreeText(scene.Side_), "Side[Tabs[Side]]");
  EXPECT_TRUE(scene.Window_->IsVisible());
  EXPECT_EQ(scene.Window_->BarRect(), QRectF(0, 0, TabBarHeight, 640));
  EXPECT_EQ(scene.Root()->GetGeometry(), QRectF(TabBarHeight, 0, 900 - TabBarHeight, 640));
  EXPECT_EQ(scene.Window_->TabBar()->GetPanelCount(), 1);
  EXPECT_FALSE(scene.Side_->isVisible()) << "nothing is out yet";
  EXPECT_TRUE(scene.Panel->GetTitleBar()->AutoHideButton()->IsChecked());
  EXPECT_FALSE(scene.Panel->AutoHideAction()->isEnabled());
  EXPECT_TRUE(scene.Panel->DockAction()->isEnabled());
}

TEST(AutoHideTest, ThePanelSlidesOutInAHundredMillisecondsAndBack) {
  TStoppedClock clock;
  TSideScene scene(A::LeftDockPanelArea, QSizeF(200, 300));
  scene.ClickTab();
  ASSERT_EQ(scene.Side_->ActivePanel(), scene.Panel);
  ASSERT_TRUE(scene.Side_->HasAnimatoin());
  // The panel's place when out: right of the strip, its stored width plus the splitter.
  const QRectF out(TabBarHeight, 0, 200 + SplitterSize, 640);
  EXPECT_EQ(scene.Side_->GetGeometry(), out.translated(-out.width(), 0));
  clock.Advance(50);
  scene.Side_->DoAnimationTimer();
  EXPECT_EQ(scene.Side_->GetGeometry(), out.translated(-out.width() / 2, 0));
  clock.Advance(50);
  scene.Side_->DoAnimationTimer();
  EXPECT_EQ(scene.Side_->GetGeometry(), out);
  EXPECT_FALSE(scene.Side_->HasAnimatoin());
  EXPECT_TRUE(scene.Side_->isVisible());
  EXPECT_TRUE(scene.Panel->isVisible());
  // The side splitter stands at the panel's inner edge.
  EXPECT_EQ(scene.Side_->Splitter()->geometry(), QRect(200, 0, 2, 640));
  // Sliding back (as when the focus goes elsewhere) takes the same time and ends
  // with the panel hidden and nothing out.
  scene.Side_->CloseActivePanel(true);
  ASSERT_TRUE(scene.Side_->HasAnimatoin());
  clock.Advance(50);
  scene.Side_->DoAnimationTimer();
  EXPECT_EQ(scene.Side_->GetGeometry(), out.translated(-out.width() / 2, 0));
  clock.Advance(50);
  scene.Side_->DoAnimationTimer();
  EXPECT_EQ(scene.Side_->ActivePanel(), nullptr);
  EXPECT_FALSE(scene.Side_->isVisible());
  EXPECT_FALSE(scene.Side_->HasAnimatoin());
  // Clicking the tab of the panel that is out closes it at once.
  scene.ClickTab();
  ASSERT_EQ(scene.Side_->ActivePanel(), scene.Panel);
  scene.ClickTab();
  EXPECT_EQ(scene.Side_->ActivePanel(), nullptr);
  EXPECT_FALSE(scene.Side_->isVisible());
  EXPECT_FALSE(scene.Side_->HasAnimatoin());
}

TEST(AutoHideTest, TheSlideRunsOnTheEventLoopAtTheDisplaysRate) {
  TSideScene scene(A::LeftDockPanelArea, QSizeF(200, 300));
  scene.ClickTab();
  ASSERT_TRUE(scene.Side_->HasAnimatoin());
  QElapsedTimer elapsed;
  elapsed.start();
  while (scene.Side_->HasAnimatoin() && elapsed.elapsed() < 2000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_FALSE(scene.Side_->HasAnimatoin());
  EXPECT_GE(elapsed.elapsed(), 90);
  EXPECT_EQ(scene.Side_->GetGeometry(), QRectF(TabBarHeight, 0, 202, 640));
}

TEST(AutoHideTest, OpeningOneSideClosesTheOtherAtOnce) {
  TStoppedClock clock;
  TDockScene<> scene;
  TFireDockControlPanel* left = scene.AddPanel("L", A::LeftDockPanelArea);
  TFireDockControlPanel* right = scene.AddPanel("R", A::RightDockPanelArea);
  scene.Manager->SetDockPanelAutoHide(left, true);
  scene.Manager->SetDockPanelAutoHide(right, true);
  auto* leftSide = scene.Engine()->GetAutoHideWindow(A::LeftDockPanelArea)->GetAutoHidePanel();
  auto* rightSide = scene.Engine()->GetAutoHideWindow(A::RightDockPanelArea)->GetAutoHidePanel();
  scene.Manager->ShowDockPanel(left, false);
  clock.Advance(100);
  leftSide->DoAnimationTimer();
  ASSERT_EQ(leftSide->ActivePanel(), left);
  scene.Manager->ShowDockPanel(right, false);
  EXPECT_EQ(leftSide->ActivePanel(), nullptr) << "closed without animation";
  EXPECT_FALSE(leftSide->HasAnimatoin());
  EXPECT_EQ(rightSide->ActivePanel(), right);
  // The right panel's splitter lies at its left edge.
  clock.Advance(100);
  rightSide->DoAnimationTimer();
  EXPECT_EQ(rightSide->Splitter()->geometry().left(), 0);
  EXPECT_EQ(rightSide->Splitter()->geometry().width(), 2);
}

TEST(AutoHideTest, TopSideSplitterAndFocusElsewhereCloses) {
  TStoppedClock clock;
  TSideScene scene(A::TopDockPanelArea, QSizeF(300, 150));
  scene.Manager->ShowDockPanel(scene.Panel, false);
  clock.Advance(100);
  scene.Side_->DoAnimationTimer();
  EXPECT_EQ(scene.Side_->Splitter()->geometry(), QRect(0, 150, scene.Side_->width(), 2));
  // Focus inside keeps it out; focus on another panel slides it in.
  scene.Manager->FocusChangingHandler(scene.Panel->GetContent());
  EXPECT_FALSE(scene.Side_->HasAnimatoin());
  scene.Manager->FocusChangingHandler(scene.Other->GetContent());
  EXPECT_TRUE(scene.Side_->HasAnimatoin());
  EXPECT_FALSE(scene.Side_->Animation()->OpenPanel);
}

TEST(AutoHideTest, TheSideSplitterResizesTheSlidOutPanel) {
  TStoppedClock clock;
  TSideScene scene(A::LeftDockPanelArea, QSizeF(200, 300));
  scene.ClickTab();
  clock.Advance(100);
  scene.Side_->DoAnimationTimer();
  TFireDockAutoHidePanelSplitter* splitter = scene.Side_->Splitter();
  const QPoint grip = testing::CentreOf(splitter);
  testing::Press(scene.Window.get(), grip);
  testing::Move(scene.Window.get(), grip + QPoint(60, 0));
  testing::Release(scene.Window.get(), grip + QPoint(60, 0));
  testing::ProcessEvents();
  EXPECT_EQ(scene.Panel->DockSize().width(), 260);
  EXPECT_EQ(scene.Side_->GetGeometry().width(), 262);
}

// A slid-out palette (298 wide in its 300-wide group) with the Layers palette's minimum
// of 230 and a maximum of 400: its side splitter gives it the width up to the splitter,
// never less than the minimum nor more than the maximum, on the left and right side.
TEST(AutoHideTest, TheSideSplitterKeepsThePanelWithinItsLimits) {
  struct TCase {
    A Side;
    int Drag;  // towards the window's right edge
    qreal Width;
  };
  const TCase cases[] = {
      {A::LeftDockPanelArea, -20, 278},  {A::LeftDockPanelArea, -2000, 230},  {A::LeftDockPanelArea, 60, 358},
      {A::LeftDockPanelArea, 2000, 400}, {A::RightDockPanelArea, 20, 278},    {A::RightDockPanelArea, 2000, 230},
      {A::RightDockPanelArea, -60, 358}, {A::RightDockPanelArea, -2000, 400},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Side == A::LeftDockPanelArea ? "left" : "right") + " side, drag " +
                 std::to_string(c.Drag));
    TStoppedClock clock;
    TSideScene scene(c.Side, QSizeF(300, 300));
    scene.Panel->SetMinSize(QSizeF(230, 130));
    scene.Panel->SetMaxSize(QSizeF(400, 10000));
    scene.ClickTab();
    clock.Advance(100);
    scene.Side_->DoAnimationTimer();
    ASSERT_EQ(scene.Panel->DockSize().width(), 300);
    ASSERT_EQ(scene.Panel->width(), 298);
    const QPoint grip = testing::CentreOf(scene.Side_->Splitter());
    testing::Press(scene.Window.get(), grip);
    testing::Move(scene.Window.get(), grip + QPoint(c.Drag, 0));
    testing::Release(scene.Window.get(), grip + QPoint(c.Drag, 0));
    testing::ProcessEvents();
    // The stored width is the group's: the palette inside has its tab margins less.
    EXPECT_EQ(scene.Panel->DockSize().width(), c.Width + 2 * TabbedContentMargin);
    EXPECT_EQ(scene.Panel->width(), c.Width);
    EXPECT_EQ(scene.Side_->GetGeometry().width(), c.Width + 2 * TabbedContentMargin + SplitterSize);
  }
}

TEST(AutoHideTest, ThePinDocksTheGroupBackToItsPlace) {
  TSideScene scene(A::LeftDockPanelArea, QSizeF(200, 300));
  scene.Manager->SetDockPanelAutoHide(scene.Panel, false);
  testing::ProcessEvents();
  EXPECT_FALSE(scene.Panel->IsAutoHide());
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[Side] Central Tabs[Other])");
  EXPECT_FALSE(scene.Window_->IsVisible()) << "an empty side takes no room";
  EXPECT_EQ(scene.Root()->GetGeometry(), QRectF(0, 0, 900, 640));
}

}  // namespace
}  // namespace velvorin
