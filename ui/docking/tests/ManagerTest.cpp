// The manager's operations on the dock tree: docking beside targets, tabs, closing and
// showing again, floating and docking back, auto-hiding, the update bracket.
#include <gtest/gtest.h>

#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

// TreeText prints a split as Split(H or V: children) and a tab group as Tabs[names]. The central
// control belongs to no dock area and fills the whole 900 by 640 window.
TEST(DockManagerTest, ANewManagerHasARootHoldingTheCentralControl) {
  TDockScene<> scene;
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Central)");
  EXPECT_EQ(scene.Engine()->FindDockPanelArea(scene.Central()), NoDockPanelArea);
  EXPECT_EQ(scene.Central()->geometry(), QRect(0, 0, 900, 640));
  EXPECT_EQ(scene.Documents->geometry(), QRect(0, 0, 900, 640));
}

TEST(DockManagerTest, DocksToEachSideOfTheRoot) {
  TDockScene<> scene;
  TFireDockControlPanel* left = scene.AddPanel("L", A::LeftDockPanelArea);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[L] Central)");
  TFireDockControlPanel* right = scene.AddPanel("R", A::RightDockPanelArea);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[L] Central Tabs[R])");
  TFireDockControlPanel* top = scene.AddPanel("T", A::TopDockPanelArea);
  // Docking at the top wraps the old horizontal root in a new vertical split instead of adding to
  // the row.
  EXPECT_EQ(TreeText(scene.Root()), "Split(V: Tabs[T] Split(H: Tabs[L] Central Tabs[R]))");
  TFireDockControlPanel* bottom = scene.AddPanel("B", A::BottomDockPanelArea);
  // A second vertical side joins the existing vertical split rather than nesting again.
  EXPECT_EQ(TreeText(scene.Root()), "Split(V: Tabs[T] Split(H: Tabs[L] Central Tabs[R]) Tabs[B])");
  // The area is found from the group, the panel's parent, in the root.
  EXPECT_EQ(scene.Manager->FindDockPanelArea(left->GetParentPanel()), A::LeftDockPanelArea);
  EXPECT_EQ(scene.Manager->FindDockPanelArea(right->GetParentPanel()), A::RightDockPanelArea);
  EXPECT_EQ(scene.Manager->FindDockPanelArea(top->GetParentPanel()), A::TopDockPanelArea);
  EXPECT_EQ(scene.Manager->FindDockPanelArea(bottom->GetParentPanel()), A::BottomDockPanelArea);
  // Each panel is shown where its side says, and the central control keeps the rest.
  const QRect central = scene.Central()->ScreenRect();
  EXPECT_LT(left->ScreenRect().right(), central.left());
  EXPECT_GT(right->ScreenRect().left(), central.right());
  EXPECT_LT(top->ScreenRect().bottom(), central.top());
  EXPECT_GT(bottom->ScreenRect().top(), central.bottom());
  EXPECT_TRUE(left->isVisible() && right->isVisible() && top->isVisible() && bottom->isVisible());
}

TEST(DockManagerTest, DockingBesideAPanelOfAGroupDocksBesideTheWholeGroup) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::LeftDockPanelArea);
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  scene.AddPanel("C", A::InsideDockPanelArea, a);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[A,B,C] Central)");
  // D docks beside the whole group A, B, C: a vertical split takes the group's place in the row.
  scene.AddPanel("D", A::BottomDockPanelArea, b);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Split(V: Tabs[A,B,C] Tabs[D]) Central)");
  scene.AddPanel("E", A::TopDockPanelArea, b);
  // E joins the existing vertical split above the group instead of nesting another one.
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Split(V: Tabs[E] Tabs[A,B,C] Tabs[D]) Central)");
  scene.AddPanel("F", A::RightDockPanelArea, b);
  // A horizontal side inside the vertical split needs a new horizontal split around the group and
  // F.
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Split(V: Tabs[E] Split(H: Tabs[A,B,C] Tabs[F]) Tabs[D]) Central)");
  // A target that is auto-hidden or closed means the root.
  scene.Manager->CloseDockPanel(a);
  // The closed A is treated as if no target were given, so G goes to the root's right end. A
  // leaves its group, which now shows B and C.
  scene.AddPanel("G", A::RightDockPanelArea, a);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Split(V: Tabs[E] Split(H: Tabs[B,C] Tabs[F]) Tabs[D]) Central Tabs[G])");
}

TEST(DockManagerTest, ClosingAndShowingReturnsAPanelToItsGroupAsTheActiveTab) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(b->GetParentPanel());
  // The group remembers B as its last owner, so showing B again puts it back in that group as the
  // active tab.
  scene.Manager->CloseDockPanel(b);
  EXPECT_TRUE(b->IsClosed());
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(group->ActivePanel(), a);
  EXPECT_EQ(b->GetInfo().LastOwner, group);
  scene.Manager->ShowDockPanel(b, false);
  EXPECT_EQ(b->GetParentPanel(), group);
  EXPECT_EQ(group->ActivePanel(), b);
  EXPECT_TRUE(b->isVisible());
  // Closing the only panel of a group keeps the group while the panel remembers it,
  // so it comes back to the same place.
  TFireDockControlPanel* c = scene.AddPanel("C", A::LeftDockPanelArea);
  TFireDockPanelBase* place = c->GetParentPanel();
  scene.Manager->CloseDockPanel(c);
  // The emptied group stays in the tree as Tabs[] so that C can return to it.
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[] Central Tabs[A,B])");
  scene.Manager->ShowDockPanel(c, false);
  // C comes back to the same group object, not a new one at the left.
  EXPECT_EQ(c->GetParentPanel(), place);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[C] Central Tabs[A,B])");
}

TEST(DockManagerTest, FloatingAGroupKeepsItsScreenPlaceAndDockingBringsItBack) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  TFireDockPanelBase* place = a->GetParentPanel();
  const QRect before = place->ScreenRect();
  // Floating one panel floats its whole group; the window opens on the group's former screen
  // rectangle.
  scene.Manager->SetDockPanelFloat(a, true);
  testing::ProcessEvents();
  auto* window = dynamic_cast<TFireDockWindow*>(a->TopDockWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(b->TopDockWindow(), window) << "the whole group floats";
  EXPECT_EQ(window->GetScreenGeometry(), before);
  EXPECT_TRUE(window->IsVisible());
  // The floating window is a tool window, parented to the main window.
  EXPECT_EQ(window->GetForm()->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(window->GetForm()->parentWidget(), scene.Window.get()) << "stays above the main window";
  EXPECT_TRUE(a->IsFloat());
  // While floating, the float action is off and the dock action is on.
  EXPECT_FALSE(a->FloatAction()->isEnabled());
  EXPECT_TRUE(a->DockAction()->isEnabled());
  // The floating window holds its own horizontal root around the group.
  EXPECT_EQ(TreeText(window->GetLayoutPanel()), "Split(H: Tabs[A,B])");
  // Docking back returns both panels to the group they left.
  scene.Manager->SetDockPanelFloat(a, false);
  testing::ProcessEvents();
  // Both panels return to the same group object they floated with.
  EXPECT_EQ(a->GetParentPanel(), place);
  EXPECT_EQ(b->GetParentPanel(), place);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Central Tabs[A,B])");
  // The floating window may be dropped from the list or just hidden.
  EXPECT_TRUE(scene.Engine()->GetWindowList().empty() || !window->IsVisible());
}

TEST(DockManagerTest, AClosedPanelFloatsAtItsMinimumSizeOverTheMainWindow) {
  TDockScene<> scene;
  // This panel was never docked, so it has no remembered place to float from.
  auto* panel = new TFireDockControlPanel(scene.Manager, QStringLiteral("Lonely"));
  panel->SetMinSize(QSizeF(220, 140));
  scene.Manager->SetDockPanelFloat(panel, true);
  testing::ProcessEvents();
  auto* window = dynamic_cast<TFireDockWindow*>(panel->TopDockWindow());
  ASSERT_NE(window, nullptr);
  // Placed centred over the main window at the panel's minimum size; the window's own
  // limits may then make it larger from its top-left corner.
  QRect expected(0, 0, 220, 140);
  // For example, a 220 by 140 rectangle centred on the main window's frame sets the top-left the
  // float must keep; the window's own limits can only make it larger, hence the >= checks.
  expected.moveCenter(scene.Window->frameGeometry().center());
  const QRect r = window->GetScreenGeometry();
  EXPECT_EQ(r.topLeft(), expected.topLeft());
  EXPECT_GE(r.width(), 220);
  EXPECT_GE(r.height(), 140);
}

TEST(DockManagerTest, APanelThatCannotFloatStaysWhenItsGroupFloats) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockControlPanel* pinned = scene.AddPanel("Pinned", A::InsideDockPanelArea, a);
  // Pinned loses only the floatable feature and keeps every other default.
  pinned->SetFeatures(DefaultDockPanelFeatures - TFireDockPanelFeatures{TFireDockPanelFeature::DockPanelFloatable});
  TFireDockPanelBase* group = a->GetParentPanel();
  scene.Manager->BeginUpdate();
  scene.Manager->EndUpdate();  // the places are remembered
  // Floating the group takes A along, while Pinned stays behind in the original group.
  scene.Manager->ToggleDockPanelFloat(group);
  testing::ProcessEvents();
  EXPECT_EQ(pinned->GetParentPanel(), group);
  EXPECT_TRUE(a->IsFloat());
}

TEST(DockManagerTest, RequestsOnPanelsInTheWrongStateChangeNothing) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  const std::string tree = TreeText(scene.Root());
  // Each of these requests needs a state the panel is not in, or is given a null panel, so the
  // tree text must stay the same.
  scene.Manager->SetDockPanelFloat(a, false);
  scene.Manager->SetDockPanelAutoHide(a, false);
  scene.Manager->ShowDockPanel(nullptr, true);
  scene.Manager->CloseDockPanel(nullptr);
  scene.Manager->SetDockPanelFloat(nullptr, true);
  EXPECT_EQ(TreeText(scene.Root()), tree);
}

TEST(DockManagerTest, HandledNotificationsCancelTheRequest) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  std::vector<std::string> asked;
  // Each handler records its name and sets Handled, which cancels the request; the order of the
  // record shows each one was asked once.
  auto refuse = [&](const char* Name) {
    return [&, Name](QObject*, TFireDockPanelBase*, bool& Handled) {
      asked.push_back(Name);
      Handled = true;
    };
  };
  scene.Manager->OnClosePanel = refuse("close");
  scene.Manager->OnFloatPanel = refuse("float");
  scene.Manager->OnAutoHidePanel = refuse("autohide");
  scene.Manager->CloseDockPanel(a);
  scene.Manager->SetDockPanelFloat(a, true);
  scene.Manager->SetDockPanelAutoHide(a, true);
  EXPECT_EQ(asked, (std::vector<std::string>{"close", "float", "autohide"}));
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Central Tabs[A])");
  // With the close handler cleared, the close goes through; then the show handler refuses, so A
  // stays closed.
  scene.Manager->OnClosePanel = nullptr;
  scene.Manager->CloseDockPanel(a);
  scene.Manager->OnShowPanel = refuse("show");
  scene.Manager->ShowDockPanel(a, false);
  EXPECT_TRUE(a->IsClosed());
}

TEST(DockManagerTest, ActionsFollowThePanelsState) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  EXPECT_TRUE(a->FloatAction()->isEnabled());
  EXPECT_FALSE(a->DockAction()->isEnabled());
  EXPECT_TRUE(a->VisibleAction()->isChecked());
  a->HideAction()->trigger();
  EXPECT_TRUE(a->IsClosed());
  // A closed panel can only be shown again: float, dock, auto-hide and hide are all off, and
  // visible is on but unchecked.
  EXPECT_FALSE(a->FloatAction()->isEnabled());
  EXPECT_FALSE(a->DockAction()->isEnabled());
  EXPECT_FALSE(a->AutoHideAction()->isEnabled());
  EXPECT_FALSE(a->HideAction()->isEnabled());
  EXPECT_TRUE(a->VisibleAction()->isEnabled());
  EXPECT_FALSE(a->VisibleAction()->isChecked());
  a->VisibleAction()->trigger();
  EXPECT_FALSE(a->IsClosed());
  a->FloatAction()->trigger();
  EXPECT_TRUE(a->IsFloat());
  a->DockAction()->trigger();
  EXPECT_FALSE(a->IsFloat());
  EXPECT_FALSE(a->IsClosed());
}

TEST(DockManagerTest, TheCloseButtonAndTheCaptionDoubleClickAct) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  TFireDockControlPanel* b = scene.AddPanel("B", A::InsideDockPanelArea, a);
  QWidget* close = b->GetTitleBar()->CloseButton();
  testing::Press(scene.Window.get(), testing::CentreOf(close));
  testing::Release(scene.Window.get(), testing::CentreOf(close));
  testing::ProcessEvents();
  EXPECT_TRUE(b->IsClosed());
  // A point inside A's caption, left of the title bar buttons, where a double click floats the
  // panel.
  const QPoint caption = testing::Global(a->GetTitleBar(), QPoint(20, 8));
  testing::SendPointer(scene.Window.get(), QEvent::MouseButtonDblClick, caption, Qt::LeftButton, Qt::LeftButton);
  // The release closes the press sequence, so no drag is left open for the next event.
  testing::Release(scene.Window.get(), caption);
  testing::ProcessEvents();
  EXPECT_TRUE(a->IsFloat());
}

TEST(DockManagerTest, NestedBracketsLayOutOnceAtTheEnd) {
  TDockScene<> scene;
  scene.Manager->BeginUpdate();
  scene.Manager->BeginUpdate();
  TFireDockControlPanel* a = scene.AddPanel("A", A::RightDockPanelArea);
  scene.Manager->EndUpdate();
  // The inner EndUpdate does not lay out while the outer bracket is still open.
  EXPECT_TRUE(a->GetParentPanel()->GetGeometry().isEmpty()) << "no layout inside the outer bracket";
  scene.Manager->EndUpdate();
  EXPECT_FALSE(a->GetParentPanel()->GetGeometry().isEmpty());
  // The count goes back to 0 after two EndUpdate calls that match the two BeginUpdate calls.
  EXPECT_EQ(scene.Manager->UpdateCount(), 0);
}

}  // namespace
}  // namespace velvorin
