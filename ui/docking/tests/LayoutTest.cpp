// Layout arithmetic: how a split shares its length, how a tab group places its tab bar
// and panels, where title bar buttons go, and dragging splitters within the limits.
#include <gtest/gtest.h>

#include "ui/docking/Splitters.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using A = TFireDockPanelArea;

// A plain node with a minimum length.
class TSizedPanel : public TFireDockPanelBase {
 public:
  // Stores Length as the stored dock width that a split shares out, with a fixed height of 100;
  // MinLength is only reported through GetMinMaxData, so the default of 0 lets the panel shrink to
  // nothing.
  TSizedPanel(TFireDockPanelManager* Manager, qreal Length, qreal MinLength = 0)
      : TFireDockPanelBase(Manager, "TSizedPanel"), FMin(MinLength) {
    SetDockSize(QSizeF(Length, 100));
  }
  // Keeps whatever the base reports and overrides only the minimum width, which is the limit a
  // horizontal split checks.
  void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) override {
    TFireDockPanelBase::GetMinMaxData(MinMaxSize);
    MinMaxSize.MinSize.setWidth(FMin);
  }

 private:
  qreal FMin;
};

// One row: the split's width, the three stored widths and minimum widths, and the rectangle each
// child must get in a 50-high row.
struct TRowCase {
  qreal Width;
  std::array<qreal, 3> Lengths, Minimums;
  std::array<QRectF, 3> Expected;
};

TEST(SplitLayoutTest, SharesTheRowByStoredLengthsWithinMinimums) {
  TDockScene<> scene;
  // Worked cases: 404 = 100 + 200 + 100 + 2 + 2. At 204, 200 is left after the splitters and the
  // stored total is 400, so each panel gets half: 50, 100, 50 at x 0, 52, 154. With a first
  // minimum of 80, the other two share 204 − 80 − 4 = 120 by 200:100, giving 80 and 40. With
  // minimums of 150 and 150, the second gets only the 50 left after 150 + 2 + 2, and the third
  // gets 0 at x 204.
  const TRowCase cases[] = {
      // Room for all: the stored widths, splitters of 2 between.
      {404, {100, 200, 100}, {0, 0, 0}, {QRectF(0, 0, 100, 50), QRectF(102, 0, 200, 50), QRectF(304, 0, 100, 50)}},
      // Half the room: half each.
      {204, {100, 200, 100}, {0, 0, 0}, {QRectF(0, 0, 50, 50), QRectF(52, 0, 100, 50), QRectF(154, 0, 50, 50)}},
      // A minimum fixes the first; the rest is shared again from the first panel on.
      {204, {100, 200, 100}, {80, 0, 0}, {QRectF(0, 0, 80, 50), QRectF(82, 0, 80, 50), QRectF(164, 0, 40, 50)}},
      // Minimums beyond the room: the panel whose minimum overflowed gives way, the
      // weighted ones get nothing, and the last still ends at the edge.
      {204, {100, 200, 100}, {150, 150, 0}, {QRectF(0, 0, 150, 50), QRectF(152, 0, 50, 50), QRectF(204, 0, 0, 50)}},
  };
  // Each case builds its own split and children and deletes them again, so no earlier case's
  // stored sizes carry over.
  for (const TRowCase& c : cases) {
    // The split is given no parent panel, so only the SetGeometry call below lays it out.
    auto* split = new TFireDockSplitLayoutPanel(scene.Manager);
    split->SetIsHorizontal(true);
    std::vector<TSizedPanel*> panels;
    for (int i = 0; i < 3; ++i) {
      panels.push_back(new TSizedPanel(scene.Manager, c.Lengths[size_t(i)], c.Minimums[size_t(i)]));
      // Children are appended in call order, and that order is their left-to-right order in the
      // row.
      panels.back()->SetParentPanel(split);
    }
    split->SetGeometry(QRectF(0, 0, c.Width, 50));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[size_t(i)]->GetGeometry(), c.Expected[size_t(i)]) << c.Width << " " << i;
    ASSERT_EQ(split->Splitters().size(), 2u);
    // QRectF::right() is x + width, so the first case puts the splitter's left edge at 100,
    // filling 100..102 before the next panel at 102.
    EXPECT_EQ(split->Splitters()[0]->geometry().left(), int(c.Expected[0].right()));
    EXPECT_EQ(split->Splitters()[1]->geometry().left(), int(c.Expected[1].right()));
    // The panels and the split were made by hand here, so each is deleted by hand: the children
    // first, then the split.
    for (TSizedPanel* p : panels) delete p;
    delete split;
  }
}

// In the 900 by 640 scene, the side groups keep their stored widths and only the central control's
// width follows from the rest.
TEST(SplitLayoutTest, TheCentralAreaTakesTheSpareRoomOnly) {
  TDockScene<> scene;
  scene.AddPanel("L", A::LeftDockPanelArea, nullptr, QSizeF(200, 100));
  scene.AddPanel("R", A::RightDockPanelArea, nullptr, QSizeF(150, 100));
  TFireDockSplitLayoutPanel* root = scene.Root();
  ASSERT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->Child(0)->GetGeometry().width(), 200);
  EXPECT_EQ(root->Child(2)->GetGeometry().width(), 150);
  // 900 − 200 − 150 − two splitters of 2 = 546, starting after the left group and its splitter at
  // 202.
  EXPECT_EQ(scene.Central()->GetGeometry(), QRectF(202, 0, 900 - 200 - 150 - 4, 640));
  // The stored dock size is brought in line with the laid-out width as well, not only the
  // geometry.
  EXPECT_EQ(scene.Central()->DockSize().width(), 900 - 200 - 150 - 4);
  // Hiding the central panel gives the others the whole row.
  scene.Manager->SetCentralPanelVisible(false);
  // A hidden central panel counts as empty and gets an empty rectangle, so only one splitter stays
  // between the side groups.
  EXPECT_TRUE(scene.Central()->IsEmpty());
  EXPECT_TRUE(scene.Central()->GetGeometry().isEmpty());
  EXPECT_EQ(root->Child(2)->GetGeometry().right(), 900);
  // The two groups and the single remaining splitter add up to exactly the row's 900.
  EXPECT_EQ(root->Child(0)->GetGeometry().width() + root->Child(2)->GetGeometry().width() + SplitterSize, 900);
}

// With b as the anchor and false, the next child lands before b instead of at the end: a, b, then
// c gives a, c, b.
TEST(SplitLayoutTest, InsertionParametersPlaceTheNextChildOnce) {
  TDockScene<> scene;
  auto* split = new TFireDockSplitLayoutPanel(scene.Manager);
  auto* a = new TSizedPanel(scene.Manager, 10);
  auto* b = new TSizedPanel(scene.Manager, 10);
  auto* c = new TSizedPanel(scene.Manager, 10);
  a->SetParentPanel(split);
  b->SetParentPanel(split);
  split->SetExtraInsertParam(b, false);
  c->SetParentPanel(split);
  EXPECT_EQ(split->Children(), (std::vector<TFireDockPanelBase*>{a, c, b}));
  // ContainsPanel counts the panel itself as level 1 and its children as level 2, and returns −1
  // when the panel is not in the subtree.
  EXPECT_EQ(split->ContainsPanel(split), 1);
  EXPECT_EQ(split->ContainsPanel(b), 2);
  EXPECT_EQ(a->ContainsPanel(a), 1);
  EXPECT_EQ(a->ContainsPanel(b), -1);
  // Setting the current parent again changes nothing and leaves the layout clean.
  scene.Manager->RecalcLayout();
  ASSERT_FALSE(scene.Engine()->IsDirty());
  a->SetParentPanel(split);
  EXPECT_FALSE(scene.Engine()->IsDirty());
  // The panels were made by hand, so each is deleted by hand: the children first, then the split.
  for (auto* p : {a, b, c}) delete p;
  delete split;
}

// Docking B inside A wraps both in one tabbed group, and A's parent is that group.
TEST(TabbedLayoutTest, TabBarAtTheBottomAndTheActivePanelAboveIt) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea, nullptr, QSizeF(240, 300));
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(a->GetParentPanel());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(b->GetParentPanel(), group);
  EXPECT_EQ(group->ActivePanel(), b) << "the newest panel is active";
  EXPECT_EQ(group->GetTabPosition(), TFireDockTabPosition::BottomTabPosition);
  group->SetGeometry(QRectF(0, 0, 240, 300));
  EXPECT_TRUE(group->IsTabsVisible());
  // 300 high with a 22-high tab bar at the bottom: the bar starts at 300 − 22 = 278 and spans the
  // full 240.
  EXPECT_EQ(group->TabBar()->geometry(), QRect(0, 278, 240, 22));
  // The active panel is inset by 1 on the left, top and right: 240 − 2 = 238 wide, and 278 − 1 =
  // 277 high, so it ends where the tab bar begins.
  EXPECT_EQ(b->GetGeometry(), QRectF(1, 1, 238, 277));
  EXPECT_TRUE(b->isVisible());
  // Only the active panel of a group is shown; the others are hidden, not removed.
  EXPECT_FALSE(a->isVisible());
  // A group of one shows no tabs.
  scene.Manager->CloseDockPanel(b);
  // With B closed only A is left, so the tabs hide and A becomes active again.
  EXPECT_FALSE(group->IsTabsVisible());
  EXPECT_EQ(group->ActivePanel(), a);
}

TEST(TabbedLayoutTest, RemovingTheActivePanelActivatesTheLastOne) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  TFireDockControlPanel* c = scene.AddPanel("C", A::InsideDockPanelArea, a);
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(a->GetParentPanel());
  // A is made the active tab so that closing it has to choose a new one.
  group->SetActivePanel(a, false, true);
  scene.Manager->CloseDockPanel(a);
  // After A closes, B and C are left; the last one, C, becomes active, and it sits at tab index 1.
  EXPECT_EQ(group->ActivePanel(), c);
  EXPECT_EQ(group->TabBar()->GetCurrentIndex(), 1);
  scene.Manager->CloseDockPanel(b);
  scene.Manager->CloseDockPanel(c);
  // The emptied group is kept, preserved, while its panels remember it.
  EXPECT_TRUE(group->IsPreserved());
  EXPECT_TRUE(group->GetGeometry().isEmpty());
}

TEST(TitleBarTest, ButtonsStandFromTheRightEnd) {
  TDockScene<> scene;
  TFireDockControlPanel* panel = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockTitleBar* bar = panel->GetTitleBar();
  ASSERT_TRUE(bar->IsCloseButtonVisible() && bar->IsAutoHideButtonVisible() && bar->IsMenuButtonVisible());
  using R = TFireDockTitleBarButton::Role;
  const QRectF area(0, 0, 100, 16);
  // Buttons are 13 by 13, centred in the 16-high area at (16 − 13) / 2 = 1.5. Close ends 2 before
  // the right edge, at 85 + 13 = 98, and each next button sits 15 further left: 70, then 55.
  EXPECT_EQ(bar->GetButtonRect(area, R::CloseButton), QRectF(85, 1.5, 13, 13));
  EXPECT_EQ(bar->GetButtonRect(area, R::AutohideButton), QRectF(70, 1.5, 13, 13));
  EXPECT_EQ(bar->GetButtonRect(area, R::MenuButton), QRectF(55, 1.5, 13, 13));
  bar->SetAutoHideButtonVisible(false);
  // Hidden buttons leave no gap: with auto-hide gone, the menu button moves into its slot at 70.
  EXPECT_EQ(bar->GetButtonRect(area, R::MenuButton), QRectF(70, 1.5, 13, 13));
  // A panel without limits: its title bar adds to both height limits.
  TFireDockMinMaxSize limits;
  // The title bar's 16 is added to both height limits: a minimum of 0 becomes 16 and a maximum of
  // 10000 becomes 10016, while the width limits stay the same.
  panel->GetMinMaxData(limits);
  EXPECT_EQ(limits.MinSize, QSizeF(0, 16));
  EXPECT_EQ(limits.MaxSize, QSizeF(10000, 10016));
}

// Two panels side by side (100 and 300 wide, minimum widths 50 and 80) in a 402-wide row.
struct TSplitterScene : TDockScene<> {
  // With the central control hidden, the root holds just the two groups and one splitter: 100 + 2
  // + 300 = 402 fills the window, so the stored widths are kept as they are.
  TSplitterScene() {
    Manager->SetCentralPanelVisible(false);
    First = AddPanel("First", A::LeftDockPanelArea, nullptr, QSizeF(100, 200));
    Second = AddPanel("Second", A::RightDockPanelArea, nullptr, QSizeF(300, 200));
    First->SetMinSize(QSizeF(48, 0));  // 50 with the group's margins
    Second->SetMinSize(QSizeF(78, 0));  // 80 with the group's margins
    Window->resize(402, 300);
    // Lets the resize and layout happen before the splitter is read.
    testing::ProcessEvents();
    // Stays null when the layout made no splitter, so each test can ASSERT instead of
    // dereferencing.
    Splitter = Root()->Splitters().empty() ? nullptr : Root()->Splitters().front();
  }
  TFireDockControlPanel* First;
  TFireDockControlPanel* Second;
  TFireDockSplitterBase* Splitter;
};

TEST(SplitterTest, DraggingMovesTheSplitWithinTheMinimums) {
  TSplitterScene scene;
  ASSERT_NE(scene.Splitter, nullptr);
  QWidget* window = scene.Window.get();
  // Pointer targets are given as offsets from the root's global top-left, so an x offset equals a
  // root coordinate.
  const QPoint origin = scene.Root()->mapToGlobal(QPoint(0, 0));
  // The splitter starts right after the 100-wide first group.
  ASSERT_EQ(scene.Splitter->geometry().left(), 100);
  const QPoint grip = testing::CentreOf(scene.Splitter);
  testing::Press(window, grip);
  // Dragging the splitter centre to x 200 moves the split to 200.
  testing::Move(window, QPoint(origin.x() + 200, grip.y()));
  testing::Release(window, QPoint(origin.x() + 200, grip.y()));
  testing::ProcessEvents();
  TFireDockPanelBase* left = scene.First->GetParentPanel();
  TFireDockPanelBase* right = scene.Second->GetParentPanel();
  // The group widths become 200 and 402 − 200 − 2 = 200, and they are stored in the dock sizes as
  // well as the geometry.
  EXPECT_EQ(left->DockSize().width(), 200);
  EXPECT_EQ(right->DockSize().width(), 200);
  EXPECT_EQ(left->GetGeometry().width(), 200);
  // Far to the left the first panel stops at its minimum, far right the second does.
  const QPoint start = testing::CentreOf(scene.Root()->Splitters().front());
  testing::Press(window, start);
  testing::Move(window, QPoint(origin.x() + 5, start.y()));
  // The geometry updates during the move, before release; at x 5 the first group stops at its 50
  // minimum.
  EXPECT_EQ(left->GetGeometry().width(), 50);
  testing::Move(window, QPoint(origin.x() + 401, start.y()));
  // At x 401 the second group keeps its 80 minimum, so the first gets 402 − 80 − 2 = 320.
  EXPECT_EQ(left->GetGeometry().width(), 402 - 80 - 2);
  testing::Release(window, QPoint(origin.x() + 401, start.y()));
}

// A drag far past either limit stops the splitter at the limit: the first or the second
// panel's minimum (the Layers palette's 230 wide) or maximum, in a row and in a column.
TEST(SplitterTest, ADragPastEitherLimitStopsAtIt) {
  // One drag limit: a row or a column, the limits of both controls, and which way the drag goes.
  struct TCase {
    const char* Name;
    bool Column;
    QSizeF FirstMin, FirstMax, SecondMin, SecondMax;
    int Towards;  // -1 towards the first panel, +1 towards the second
  };
  // A zero minimum and a 10000 maximum, so that side sets no limit the drag can reach.
  const QSizeF none(0, 0), open(10000, 10000);
  const TCase cases[] = {
      {"the first panel's minimum", false, QSizeF(230, 130), open, none, open, -1},
      {"the second panel's minimum", false, none, open, QSizeF(230, 130), open, +1},
      {"the first panel's maximum", false, none, QSizeF(250, 10000), none, open, +1},
      {"the second panel's maximum", false, none, open, none, QSizeF(250, 10000), -1},
      {"the upper panel's minimum", true, QSizeF(230, 130), open, none, open, -1},
      {"the lower panel's minimum", true, none, open, QSizeF(230, 130), open, +1},
      {"the upper panel's maximum", true, none, QSizeF(10000, 150), none, open, +1},
      {"the lower panel's maximum", true, none, open, none, QSizeF(10000, 150), -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh scene for each case, so that one case's drags and limits never carry over.
    TDockScene<> scene;
    scene.Manager->SetCentralPanelVisible(false);
    TFireDockControlPanel* first = scene.AddPanel("First", A::LeftDockPanelArea, nullptr, QSizeF(300, 300));
    // For a column, the second panel is docked below the first, so the two share a vertical split;
    // for a row, it goes to the root's right.
    TFireDockControlPanel* second = scene.AddPanel("Second", c.Column ? A::BottomDockPanelArea : A::RightDockPanelArea,
                                                   c.Column ? first : nullptr, QSizeF(300, 300));
    first->SetMinSize(c.FirstMin);
    first->SetMaxSize(c.FirstMax);
    second->SetMinSize(c.SecondMin);
    second->SetMaxSize(c.SecondMax);
    // 300 + 2 + 300 = 602 along either axis, so both groups start at their stored 300.
    scene.Window->resize(602, 602);
    testing::ProcessEvents();
    // The control's parent is its tab group, and the group's parent is the split that holds the
    // splitter.
    auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(first->GetParentPanel()->GetParentPanel());
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->Splitters().size(), 1u);
    ASSERT_EQ(split->GetHorizontal(), !c.Column);
    TFireDockPanelBase* one = first->GetParentPanel();
    TFireDockPanelBase* two = second->GetParentPanel();
    // The limits are read from the groups, which add margins and a title bar to the values set on
    // the controls.
    TFireDockMinMaxSize m1, m2;
    one->GetMinMaxData(m1);
    two->GetMinMaxData(m2);
    const auto length = [&c](const QSizeF& Size) { return c.Column ? Size.height() : Size.width(); };
    // The total the two groups and the splitter cover, which no drag may change.
    const qreal united = length(one->GetGeometry().size()) + length(two->GetGeometry().size()) + SplitterSize;
    // Towards the first, the first shrinks to its minimum unless the second reaches its maximum
    // first. Towards the second, it grows until the second reaches its minimum or the first
    // reaches its maximum. For example, with united 602, a splitter of 2 and a second maximum of
    // 252, the first stops at 602 − 252 − 2 = 348.
    const qreal expected = c.Towards < 0 ? std::max(length(m1.MinSize), united - length(m2.MaxSize) - SplitterSize)
                                         : std::min(united - length(m2.MinSize) - SplitterSize, length(m1.MaxSize));
    // Each call presses the current splitter centre and moves 2000 pixels along the split's axis,
    // well past any limit, then releases.
    const auto dragFar = [&](int Towards) {
      const QPoint grip = testing::CentreOf(split->Splitters().front());
      const QPoint far = grip + (c.Column ? QPoint(0, 2000) : QPoint(2000, 0)) * Towards;
      testing::Press(scene.Window.get(), grip);
      testing::Move(scene.Window.get(), far);
      testing::Release(scene.Window.get(), far);
      testing::ProcessEvents();
    };
    // From the other end, so that the drag crosses the whole allowed range.
    dragFar(-c.Towards);
    // Ensures the starting point lies more than 20 pixels from the limit, so the next drag really
    // has to stop at the limit rather than start on it.
    ASSERT_GT(std::abs(expected - length(one->GetGeometry().size())), 20) << "the limit lies inside the drag";
    dragFar(c.Towards);
    EXPECT_EQ(length(one->GetGeometry().size()), expected);
    // The stored dock size must match the clamped geometry as well.
    EXPECT_EQ(length(one->DockSize()), expected) << "the stored size, which the layout file keeps";
    EXPECT_EQ(length(one->GetGeometry().size()) + length(two->GetGeometry().size()) + SplitterSize, united);
    // The controls inside the groups still get at least the minimums set on them.
    EXPECT_GE(length(QSizeF(first->width(), first->height())), length(c.FirstMin));
    EXPECT_GE(length(QSizeF(second->width(), second->height())), length(c.SecondMin));
  }
}

// Left-button drags while the layout is locked, and right-button gestures, must leave the 100-wide
// first group untouched.
TEST(SplitterTest, LockedLayoutAndOtherButtonsStartNoDrag) {
  TSplitterScene scene;
  ASSERT_NE(scene.Splitter, nullptr);
  QWidget* window = scene.Window.get();
  const QPoint grip = testing::CentreOf(scene.Splitter);
  scene.Manager->SetLayoutLocked(true);
  testing::Press(window, grip);
  testing::Move(window, grip + QPoint(60, 0));
  testing::Release(window, grip + QPoint(60, 0));
  // The right button is pressed while still locked; the lock is lifted before the move, so the
  // gesture checks that a non-left press starts no drag even once unlocked.
  testing::SendPointer(window, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
  scene.Manager->SetLayoutLocked(false);
  testing::SendPointer(window, QEvent::MouseMove, grip + QPoint(60, 0), Qt::NoButton, Qt::RightButton);
  testing::SendPointer(window, QEvent::MouseButtonRelease, grip + QPoint(60, 0), Qt::RightButton, Qt::NoButton);
  testing::ProcessEvents();
  EXPECT_EQ(scene.First->GetParentPanel()->GetGeometry().width(), 100);
}

}  // namespace
}  // namespace velvorin
