// Drag-and-drop docking driven by pointer events: by title bar and by tab, beside a
// group, into a group, onto the outer edge, and away; with the resulting trees.
#include <gtest/gtest.h>

#include <QTabBar>

#include "ui/docking/DragDrop.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

// A right column of a group of two (A, B) over a group C, and a panel D at the bottom.
struct TDragScene : TDockScene<> {
  // The order of the calls builds the tree the first test asserts: B joins A's group, C goes below
  // A's group, and D, with no relative panel, goes along the bottom of the whole layout.
  TDragScene() {
    PanelA = AddPanel("A", A::RightDockPanelArea, nullptr, QSizeF(220, 300));
    PanelB = AddPanel("B", A::InsideDockPanelArea, PanelA);
    PanelC = AddPanel("C", A::BottomDockPanelArea, PanelA, QSizeF(220, 200));
    PanelD = AddPanel("D", A::BottomDockPanelArea, nullptr, QSizeF(200, 120));
    // Kept so the tests can read the drag's state (target, area, preview) between single pointer
    // events.
    Drag = Manager->GetDragDropObject();
  }
  // Presses on a panel's caption and moves past the threshold: the drag runs.
  void Grab(TFireDockControlPanel* Panel) {
    TFireDockTitleBar* bar = Panel->GetTitleBar();
    // Global coordinates of the caption's horizontal middle, 8 units down. Every later move is
    // measured from the position kept in Pointer.
    Pointer = testing::Global(bar, QPoint(bar->width() / 2, 8));
    testing::Press(Window.get(), Pointer);
    // A total move of (6,3) is expected to pass the drag threshold, while the tab test shows that
    // (2,1) does not.
    MoveTo(Pointer + QPoint(6, 3));
  }
  void MoveTo(QPoint To, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    // Moves in four equal steps so the drag sees positions along the way, not one jump. For
    // example, going from (100,100) to (120,100) sends (105,100), (110,100), (115,100) and
    // (120,100). The integer division comes after the multiplication, so the last step lands
    // exactly on To.
    for (int i = 1; i <= 4; ++i) testing::Move(Window.get(), Pointer + (To - Pointer) * i / 4, Modifiers);
    // Later moves and Drop start from here, so Pointer must always be the last position sent.
    Pointer = To;
  }
  void Drop() {
    testing::Release(Window.get(), Pointer);
    // Layout changes after a release can be posted as events, so they are processed before any
    // tree is read.
    testing::ProcessEvents();
  }
  std::string Tree() const { return TreeText(Root()); }

  // Filled in the constructor and never reassigned; the tests hold them across drags that move the
  // panels between trees.
  TFireDockControlPanel *PanelA, *PanelB, *PanelC, *PanelD;
  TFireDockDragDropObject* Drag;
  QPoint Pointer;
};

TEST(DockDragDropTest, ACaptionDraggedNearAGroupsEdgeDocksBesideIt) {
  TDragScene scene;
  ASSERT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A,B] Tabs[C])) Tabs[D])");
  scene.Grab(scene.PanelD);
  ASSERT_TRUE(scene.Drag->IsDragging());
  // The caption drag is expected to float D's group as soon as the threshold is passed, so its
  // window exists before any target is chosen.
  auto* window = dynamic_cast<TFireDockWindow*>(scene.PanelD->TopDockWindow());
  ASSERT_NE(window, nullptr) << "the dragged group floats at once";
  // The window follows the pointer.
  const QPoint before = window->GetForm()->pos();
  const QPoint pointer = scene.Pointer;
  const QRect target = scene.PanelC->GetParentPanel()->ScreenRect();
  // A point centred horizontally and 6 units above the bottom edge of C's group, near enough to
  // that edge to pick the bottom area.
  scene.MoveTo(QPoint(target.center().x(), target.bottom() - 6));
  // The floating window moves by exactly the pointer's offset, whatever steps MoveTo takes.
  EXPECT_EQ(window->GetForm()->pos() - before, scene.Pointer - pointer);
  EXPECT_EQ(scene.Drag->TargetPanel(), scene.PanelC->GetParentPanel());
  EXPECT_EQ(scene.Drag->TargetArea(), A::BottomDockPanelArea);
  // Not attaching: D would dock beside C's group, not become a tab in it.
  EXPECT_FALSE(scene.Drag->IsAttach());
  ASSERT_NE(scene.Drag->PhantomControl(), nullptr);
  EXPECT_TRUE(scene.Drag->PhantomControl()->isVisible());
  // The preview is the lower part of the column the panel would take.
  const QRect preview = scene.Drag->PhantomControl()->geometry();
  // The preview shares the target's bottom and left edges, so it takes the lower part of that
  // column.
  EXPECT_EQ(preview.bottom(), target.bottom());
  EXPECT_EQ(preview.left(), target.left());
  scene.Drop();
  EXPECT_FALSE(scene.Drag->IsDragging());
  EXPECT_EQ(scene.Drag->PhantomControl(), nullptr);
  // D is placed after C in the right column, and the group it left behind remains in the tree as
  // an empty Tabs[].
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A,B] Tabs[C] Tabs[D])) Tabs[])");
  EXPECT_FALSE(scene.PanelD->IsFloat());
}

TEST(DockDragDropTest, OverATabStripThePanelJoinsTheGroup) {
  TDragScene scene;
  scene.Grab(scene.PanelD);
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(scene.PanelA->GetParentPanel());
  // The middle of the group's tab strip selects attaching rather than an edge area.
  scene.MoveTo(testing::CentreOf(group->TabBar()));
  EXPECT_TRUE(scene.Drag->IsAttach());
  EXPECT_EQ(scene.Drag->TargetPanel(), group);
  ASSERT_NE(scene.Drag->PhantomControl(), nullptr);
  // Tabs at the bottom: the preview's tab hangs below the group.
  EXPECT_EQ(scene.Drag->PhantomControl()->TabPosition(), TFireDockTabPosition::BottomTabPosition);
  // The width of the preview's tab is fixed at 80 units here.
  EXPECT_EQ(scene.Drag->PhantomControl()->TabRect().width(), 80);
  scene.Drop();
  // The new tab is appended after the group's existing tabs and then made active.
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A,B,D] Tabs[C])) Tabs[])");
  EXPECT_EQ(group->ActivePanel(), scene.PanelD);
}

TEST(DockDragDropTest, ReleasedWithoutATargetThePanelStaysFloatingWhereItIs) {
  TDragScene scene;
  scene.Grab(scene.PanelC);
  // The documents area offers no target, so TargetPanel stays null.
  scene.MoveTo(testing::CentreOf(scene.Documents));
  EXPECT_EQ(scene.Drag->TargetPanel(), nullptr);
  auto* window = dynamic_cast<TFireDockWindow*>(scene.PanelC->TopDockWindow());
  ASSERT_NE(window, nullptr);
  const QPoint where = window->GetForm()->pos();
  scene.Drop();
  EXPECT_TRUE(scene.PanelC->IsFloat());
  EXPECT_TRUE(window->IsVisible());
  // With no target, the drop leaves the window where the drag last put it.
  EXPECT_EQ(window->GetForm()->pos(), where);
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A,B] Tabs[])) Tabs[D])");
}

TEST(DockDragDropTest, ATabDraggedOutsideTheWindowsEdgeDocksAlongThatEdge) {
  TDragScene scene;
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(scene.PanelA->GetParentPanel());
  QTabBar* strip = group->TabBar()->TabControl()->tabBar();
  // B was added last, so it is the selected tab and sits at index 1 of the strip.
  ASSERT_EQ(group->ActivePanel(), scene.PanelB);
  scene.Pointer = strip->mapToGlobal(strip->tabRect(1).center());
  testing::Press(scene.Window.get(), scene.Pointer);
  // The press only arms the drag; nothing floats until the threshold is passed.
  EXPECT_TRUE(scene.Drag->IsDragStart()) << "the selected tab arms a drag";
  testing::Move(scene.Window.get(), scene.Pointer + QPoint(2, 1));
  EXPECT_FALSE(scene.Drag->IsDragging()) << "not past the threshold yet";
  // The pointer is now (-6,1) from the press, which passes the threshold that (2,1) did not.
  scene.MoveTo(scene.Pointer + QPoint(-8, 0));
  ASSERT_TRUE(scene.Drag->IsDragging());
  EXPECT_TRUE(scene.PanelB->IsFloat());
  EXPECT_FALSE(scene.PanelA->IsFloat()) << "a tab drags its panel alone";
  // Ten units left of the main window, level with its middle.
  const QRect main = scene.Root()->ScreenRect();
  // Ten units outside the window's left edge: the root's outer edge is the target, not the group
  // under the pointer.
  scene.MoveTo(QPoint(main.left() - 10, main.center().y()));
  EXPECT_EQ(scene.Drag->TargetPanel(), scene.Root());
  EXPECT_EQ(scene.Drag->TargetArea(), A::LeftDockPanelArea);
  scene.Drop();
  // The old root is wrapped in a new horizontal split with B first, and B's former group keeps
  // only A.
  EXPECT_EQ(scene.Tree(), "Split(H: Tabs[B] Split(V: Split(H: Central Split(V: Tabs[A] Tabs[C])) Tabs[D]))");
}

TEST(DockDragDropTest, ATabDraggedOntoAnotherTabStripJoinsThatGroupOrFloatsAway) {
  TDragScene scene;
  // C's group becomes Tabs[C,E], so the second part of the test has a third tab to drag.
  scene.AddPanel("E", A::InsideDockPanelArea, scene.PanelC);
  auto* source = dynamic_cast<TFireDockTabbedLayoutPanel*>(scene.PanelA->GetParentPanel());
  auto* target = dynamic_cast<TFireDockTabbedLayoutPanel*>(scene.PanelC->GetParentPanel());
  QTabBar* strip = source->TabBar()->TabControl()->tabBar();
  scene.Pointer = strip->mapToGlobal(strip->tabRect(1).center());
  testing::Press(scene.Window.get(), scene.Pointer);
  // A vertical move of 12 units passes the threshold, which the next assertion confirms.
  scene.MoveTo(scene.Pointer + QPoint(0, -12));
  ASSERT_TRUE(scene.PanelB->IsFloat());
  scene.MoveTo(testing::CentreOf(target->TabBar()));
  EXPECT_TRUE(scene.Drag->IsAttach());
  scene.Drop();
  // B is appended to the target group after C and E.
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A] Tabs[C,E,B])) Tabs[D])");
  // The next tab goes nowhere: it floats where it was let go.
  strip = target->TabBar()->TabControl()->tabBar();
  // Index 2 is B, the tab just added.
  scene.Pointer = strip->mapToGlobal(strip->tabRect(2).center());
  testing::Press(scene.Window.get(), scene.Pointer);
  scene.MoveTo(testing::CentreOf(scene.Documents));
  scene.Drop();
  EXPECT_TRUE(scene.PanelB->IsFloat());
  // B floats and its last group goes back to Tabs[C,E].
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A] Tabs[C,E])) Tabs[D])");
}

TEST(DockDragDropTest, AFloatingWindowIsDraggedByItsCaptionAndDocks) {
  TDragScene scene;
  // Processing events first lets the new window settle before its title bar is checked.
  scene.Manager->SetDockPanelFloat(scene.PanelD, true);
  testing::ProcessEvents();
  auto* window = dynamic_cast<TFireDockWindow*>(scene.PanelD->TopDockWindow());
  ASSERT_NE(window, nullptr);
  // The window holds one group, so its own bar is hidden and the panel's caption moves it.
  EXPECT_TRUE(window->TitleBar()->isHidden());
  TFireDockTitleBar* bar = scene.PanelD->GetTitleBar();
  scene.Pointer = testing::Global(bar, QPoint(bar->width() / 2, 8));
  // The press goes to the floating form, not the main window.
  testing::Press(window->GetForm(), scene.Pointer);
  EXPECT_TRUE(scene.Drag->IsDragging()) << "no threshold for a window's caption";
  // The existing window is moved; no new one is made for the drag.
  EXPECT_EQ(scene.PanelD->TopDockWindow(), window) << "the window itself moves";
  const QPoint start = window->GetForm()->pos();
  const QPoint pressed = scene.Pointer;
  const QRect target = scene.PanelC->GetParentPanel()->ScreenRect();
  // Six units in from the left edge of C's group, at its vertical middle, which selects the left
  // area.
  const QPoint to(target.left() + 6, target.center().y());
  scene.MoveTo(to);
  // The window's new position is its start plus the pointer's full offset from the press.
  EXPECT_EQ(window->GetForm()->pos(), start + (to - pressed));
  EXPECT_EQ(scene.Drag->TargetArea(), A::LeftDockPanelArea);
  scene.Drop();
  // C's group is split horizontally, with D placed before C.
  EXPECT_EQ(scene.Tree(), "Split(V: Split(H: Central Split(V: Tabs[A,B] Split(H: Tabs[D] Tabs[C]))) Tabs[])");
  // Once its panel is docked, the emptied window is hidden.
  EXPECT_FALSE(window->IsVisible());
}

TEST(DockDragDropTest, CtrlLooksForNoTargetAndALockedLayoutStartsNoDrag) {
  TDragScene scene;
  scene.Grab(scene.PanelD);
  const QRect target = scene.PanelC->GetParentPanel()->ScreenRect();
  // With Ctrl held, the same point that chose C's bottom edge in the first test finds no target.
  scene.MoveTo(QPoint(target.center().x(), target.bottom() - 6), Qt::ControlModifier);
  EXPECT_EQ(scene.Drag->TargetPanel(), nullptr);
  scene.Drop();
  EXPECT_TRUE(scene.PanelD->IsFloat());

  const std::string tree = scene.Tree();
  // With the layout locked, the same grab is expected to start no drag, so the release below
  // changes nothing.
  scene.Manager->SetLayoutLocked(true);
  scene.Grab(scene.PanelC);
  EXPECT_FALSE(scene.Drag->IsDragging());
  scene.Drop();
  EXPECT_EQ(scene.Tree(), tree);
  // A press and release without moving far enough only arms and disarms.
  scene.Manager->SetLayoutLocked(false);
  TFireDockTitleBar* bar = scene.PanelC->GetTitleBar();
  const QPoint at = testing::Global(bar, QPoint(bar->width() / 2, 8));
  // The press arms a drag; a move of (2,2) stays under the threshold, and the release disarms it
  // without changing the tree.
  testing::Press(scene.Window.get(), at);
  EXPECT_TRUE(scene.Drag->IsDragStart());
  testing::Move(scene.Window.get(), at + QPoint(2, 2));
  testing::Release(scene.Window.get(), at + QPoint(2, 2));
  EXPECT_FALSE(scene.Drag->IsDragStart());
  EXPECT_EQ(scene.Tree(), tree);
}

TEST(DockDragDropTest, ATreeThatCannotDockShowsNoPreviewAndStaysFloating) {
  TDragScene scene;
  // Only the dockable feature is removed; floating stays allowed, so the drag itself still runs.
  scene.PanelD->SetFeatures(DefaultDockPanelFeatures - TFireDockPanelFeatures{TFireDockPanelFeature::DockPanelDockable});
  scene.Grab(scene.PanelD);
  EXPECT_FALSE(scene.Drag->IsDockable());
  const QRect target = scene.PanelC->GetParentPanel()->ScreenRect();
  scene.MoveTo(QPoint(target.center().x(), target.bottom() - 6));
  // No preview is shown over a valid edge when the dragged tree cannot dock.
  EXPECT_EQ(scene.Drag->PhantomControl(), nullptr);
  scene.Drop();
  EXPECT_TRUE(scene.PanelD->IsFloat());
}

TEST(DockDragDropTest, TheManagerMayGoWhileTheButtonIsDown) {
  auto scene = std::make_unique<TDragScene>();
  scene->Grab(scene->PanelD);
  ASSERT_TRUE(scene->Drag->IsDragging());
  // Destroys the manager and its windows in the middle of a drag, with the button still down.
  scene.reset();
  QWidget other;
  other.setGeometry(100, 100, 200, 100);
  other.show();
  testing::ProcessEvents();
  // The rest of the gesture goes to an unrelated widget; the test only requires that tracking has
  // ended afterwards.
  testing::Move(&other, QPoint(150, 150));
  testing::Release(&other, QPoint(150, 150));
  testing::ProcessEvents();
  EXPECT_FALSE(TFireCustomForm::IsTracking());
}

TEST(DockDragDropTest, EdgesAreChosenByDistanceWithTopFirst) {
  TDragScene scene;
  TFireDockDragDropObject* drag = scene.Drag;
  // Starts a drag on D's group directly, with an empty point and rectangle, so that FindEdgeArea
  // can be called on its own.
  drag->InitDrag(scene.PanelD->GetParentPanel(), QPoint(), QRect());
  TFireDockPanelBase* group = scene.PanelC->GetParentPanel();
  // Spans x 100 to 299 and y 100 to 199 (QRect's right and bottom are inclusive).
  const QRect r(100, 100, 200, 100);
  // As far from the top as from the left: top.
  EXPECT_TRUE(drag->FindEdgeArea(r, QPoint(110, 110), group, true));
  EXPECT_EQ(drag->TargetArea(), A::TopDockPanelArea);
  // (295,150) is about 5 from the right edge, about 50 from the top and bottom, and 195 from the
  // left.
  EXPECT_TRUE(drag->FindEdgeArea(r, QPoint(295, 150), group, true));
  EXPECT_EQ(drag->TargetArea(), A::RightDockPanelArea);
  // The centre is 100 from the left and right edges and about 50 from the top and bottom, too far
  // from all of them.
  EXPECT_FALSE(drag->FindEdgeArea(r, QPoint(200, 150), group, true)) << "inside, far from every edge";
  // At a tree's root the pointer must be outside the edge, within 20 units.
  EXPECT_FALSE(drag->FindEdgeArea(r, QPoint(110, 150), scene.Root(), false));
  // 10 units outside the left edge is accepted, while at 30 outside (line below) it is too far.
  EXPECT_TRUE(drag->FindEdgeArea(r, QPoint(90, 150), scene.Root(), false));
  EXPECT_EQ(drag->TargetArea(), A::LeftDockPanelArea);
  EXPECT_FALSE(drag->FindEdgeArea(r, QPoint(70, 150), scene.Root(), false));
  // A tree that cannot float finds the nearest edge at any distance.
  scene.PanelD->SetFeatures(DefaultDockPanelFeatures - TFireDockPanelFeatures{TFireDockPanelFeature::DockPanelFloatable});
  // The drag is started again so that the changed features are read.
  drag->InitDrag(scene.PanelD->GetParentPanel(), QPoint(), QRect());
  EXPECT_FALSE(drag->IsFloatable());
  // (200,160) is about 40 from the bottom and 60 from the top, so the bottom edge is nearest, even
  // though both are far.
  EXPECT_TRUE(drag->FindEdgeArea(r, QPoint(200, 160), group, true));
  EXPECT_EQ(drag->TargetArea(), A::BottomDockPanelArea);
  // Ends the drag begun by InitDrag, so the scene is torn down with no drag running.
  drag->StopDrag();
}

}  // namespace
}  // namespace velvorin
