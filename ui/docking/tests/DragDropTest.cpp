// Drag-and-drop docking driven by pointer events: by title bar and by tab, onto each
// kind of target, with the resulting tree checked.
#include <gtest/gtest.h>

#include "ui/docking/DragDrop.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

TEST(DockDragDropTest, DraggingACaptionBesideAnotherGroupDocksItThere) {
  TDockScene<> scene;
  TFireDockControlPanel* right = scene.AddPanel("R", A::RightDockPanelArea);
  TFireDockControlPanel* bottom = scene.AddPanel("B", A::BottomDockPanelArea);
  ASSERT_EQ(TreeText(scene.Root()), "Split(V: Split(H: Central Tabs[R]) Tabs[B])");
  TFireDockTitleBar* bar = bottom->GetTitleBar();
  const QPoint from = testing::Global(bar, QPoint(30, 5));
  testing::Press(scene.Window.get(), from);
  testing::Move(scene.Window.get(), from + QPoint(6, 0));
  // The panel now floats; the target is where the layout shows it now.
  const QRect target = right->GetParentPanel()->ScreenRect();
  const QPoint to(target.center().x(), target.bottom() - 6);
  for (int i = 1; i <= 6; ++i) testing::Move(scene.Window.get(), from + (to - from) * i / 6);
  TFireDockDragDropObject* drag = scene.Manager->GetDragDropObject();
  EXPECT_TRUE(drag->IsDragging());
  EXPECT_EQ(drag->TargetPanel(), right->GetParentPanel());
  EXPECT_EQ(drag->TargetArea(), A::BottomDockPanelArea);
  ASSERT_NE(drag->PhantomControl(), nullptr);
  testing::Release(scene.Window.get(), to);
  testing::ProcessEvents();
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_EQ(TreeText(scene.Root()), "Split(V: Split(H: Central Split(V: Tabs[R] Tabs[B])) Tabs[])");
}

}  // namespace
}  // namespace velvorin
