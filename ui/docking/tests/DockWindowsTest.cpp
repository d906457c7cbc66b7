// Floating dock windows: their title and title bar by the groups they hold, the size
// limits the groups give them, and the late freeing of their forms.
#include <gtest/gtest.h>

#include <QPointer>

#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using A = TFireDockPanelArea;

TEST(DockWindowTest, OneGroupLendsItsTitleTwoGroupsShowTheWindowsOwnBar) {
  TDockScene<> scene;
  scene.Manager->SetWindowTitle(QStringLiteral("Palettes"));
  TFireDockControlPanel* a = scene.AddPanel("Alpha", A::RightDockPanelArea, nullptr, QSizeF(200, 150));
  a->SetMinSize(QSizeF(120, 80));
  scene.Manager->SetDockPanelFloat(a, true);
  testing::ProcessEvents();
  auto* window = dynamic_cast<TFireDockWindow*>(a->TopDockWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetForm()->windowTitle(), QStringLiteral("Alpha"));
  EXPECT_TRUE(window->TitleBar()->isHidden()) << "a single group's own caption moves the window";
  EXPECT_EQ(window->SelectedPanel(), a);
  // Limits of one column: the group's (the panel's minimum, its caption, the margins).
  TFireDockMinMaxSize one;
  a->GetParentPanel()->GetMinMaxData(one);
  EXPECT_EQ(window->GetForm()->minimumSize(), QSize(int(one.MinSize.width()), int(one.MinSize.height())));
  // A second group beside it: two columns and a splitter, and the window's own bar.
  auto* b = new TFireDockControlPanel(scene.Manager, QStringLiteral("Beta"));
  b->SetMinSize(QSizeF(100, 60));
  scene.Manager->InsertDockPanel(b, QSizeF(200, 150), A::RightDockPanelArea, window->GetLayoutPanel());
  testing::ProcessEvents();
  EXPECT_EQ(b->TopDockWindow(), window);
  EXPECT_EQ(window->GetForm()->windowTitle(), QStringLiteral("Palettes"));
  EXPECT_FALSE(window->TitleBar()->isHidden());
  EXPECT_EQ(window->SelectedPanel(), nullptr);
  TFireDockMinMaxSize two;
  b->GetParentPanel()->GetMinMaxData(two);
  const int bar = window->TitleBar()->DefaultHeight();
  EXPECT_EQ(window->GetForm()->minimumWidth(), int(one.MinSize.width() + two.MinSize.width() + SplitterSize));
  EXPECT_EQ(window->GetForm()->minimumHeight(), int(std::max(one.MinSize.height(), two.MinSize.height())) + bar);
  EXPECT_GE(window->GetForm()->width(), window->GetForm()->minimumWidth());
}

TEST(DockWindowTest, AnEmptiedWindowHidesAndItsFormIsFreedOnceBackInTheEventLoop) {
  TDockScene<> scene;
  TFireDockControlPanel* a = scene.AddPanel("Alpha", A::RightDockPanelArea);
  scene.Manager->SetDockPanelFloat(a, true);
  auto* window = dynamic_cast<TFireDockWindow*>(a->TopDockWindow());
  ASSERT_NE(window, nullptr);
  QPointer<QWidget> form = window->GetForm();
  // Closing its panel from its own close button: the window hides but stays for the
  // panel's floating place.
  window->CloseDockPanel();
  EXPECT_TRUE(a->IsClosed());
  EXPECT_FALSE(window->IsVisible());
  ASSERT_FALSE(form.isNull());
  // Showing the panel again opens the same window.
  scene.Manager->ShowDockPanel(a, false);
  EXPECT_EQ(a->TopDockWindow(), window);
  EXPECT_TRUE(window->IsVisible());
  // Clearing the layout frees the window; its form goes at the next turn of the loop.
  scene.Manager->ClearDockPanels();
  EXPECT_FALSE(form.isNull());
  EXPECT_TRUE(form->isHidden());
  testing::ProcessEvents();
  EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace velvorin
