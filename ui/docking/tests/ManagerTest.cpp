// The manager's operations on the dock tree: docking beside targets, tabs, closing and
// showing again, floating and docking back, auto-hiding, the update bracket.
#include <gtest/gtest.h>

#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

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
  EXPECT_EQ(TreeText(scene.Root()), "Split(V: Tabs[T] Split(H: Tabs[L] Central Tabs[R]))");
  TFireDockControlPanel* bottom = scene.AddPanel("B", A::BottomDockPanelArea);
  EXPECT_EQ(TreeText(scene.Root()), "Split(V: Tabs[T] Split(H: Tabs[L] Central Tabs[R]) Tabs[B])");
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

}  // namespace
}  // namespace velvorin
