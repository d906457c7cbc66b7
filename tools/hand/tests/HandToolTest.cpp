// The hand tool scrolls the view by the pointer's movement with the pan buttons,
// opens its menu on a right click and centres the document.
#include "tools/hand/HandTool.h"

#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;

// A 200 x 100 document in one window, with the hand tool and the popup messages collected.
class HandToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), false);
    Tool = std::make_shared<THandTool>(Documents, Messenger, Preferences);
    Tool->Initialize();
    Popups = Watch<TToolsShowPopupMessage>();
  }
  // Uses the same point as the viewport and the document position.
  static TToolMouseEventData At(B Button, int32_t X, int32_t Y) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, TPoint{X, Y}, TPoint{X, Y});
  }
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<THandTool> Tool;
  std::shared_ptr<std::vector<TToolsShowPopupMessage>> Popups;
};

TEST_F(HandToolTest, DragScrollsAgainstThePointerAndPausesTheAnts) {
  const int32_t id = Window->ID();
  Tool->MouseDown(id, At(B::mbLeft, 50, 50));
  EXPECT_TRUE(Tool->GetInUse());
  // The press pauses the marching ants, which the counter shows as 1; the release brings it back
  // to 0.
  EXPECT_EQ(Window->AntsPaused, 1);
  // Each offset is measured from the previous event: 50,50 to 60,46 scrolls by (-10, 4), then
  // 60,46 to 61,46 by (-1, 0).
  Tool->MouseMove(id, At(B::mbLeft, 60, 46));
  Tool->MouseMove(id, At(B::mbLeft, 61, 46));
  ASSERT_EQ(Window->Scrolls.size(), 2u);
  EXPECT_EQ(Window->Scrolls[0], (TViewerWindow::TScroll{-10, 4, TDocumentScrollOption::ToPosition}));
  EXPECT_EQ(Window->Scrolls[1], (TViewerWindow::TScroll{-1, 0, TDocumentScrollOption::ToPosition}));
  EXPECT_EQ(Window->Updates.back().Option, TDocumentUpdateOption::Repaint);
  Tool->MouseUp(id, At(B::mbLeft, 61, 46));
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_TRUE(Popups->empty());
}

TEST_F(HandToolTest, MiddleButtonPansOnlyWhenThePreferenceSaysSo) {
  const int32_t id = Window->ID();
  // With the preference off, a middle press starts no pan, and its release opens no menu.
  Preferences->SetValue(TPreferencesEntry::UseThirdMouseButton, TValue(false));
  Tool->MouseDown(id, At(B::mbMiddle, 10, 10));
  EXPECT_FALSE(Tool->GetInUse());
  Tool->MouseUp(id, At(B::mbMiddle, 10, 10));
  EXPECT_TRUE(Popups->empty());
  Preferences->SetValue(TPreferencesEntry::UseThirdMouseButton, TValue(true));
  // With the preference on, a middle drag from 10 to 12 scrolls once and its release ends the pan.
  Tool->MouseDown(id, At(B::mbMiddle, 10, 10));
  Tool->MouseMove(id, At(B::mbMiddle, 12, 10));
  Tool->MouseUp(id, At(B::mbMiddle, 12, 10));
  EXPECT_EQ(Window->Scrolls.size(), 1u);
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(HandToolTest, RightClickOpensTheMenuButNotDuringADrag) {
  const int32_t id = Window->ID();
  Tool->MouseDown(id, At(B::mbRight, 5, 5));
  Tool->MouseUp(id, At(B::mbRight, 5, 5));
  EXPECT_EQ(Popups->size(), 1u);
  Tool->MouseDown(id, At(B::mbLeft, 5, 5));
  // A right press during a pan is ignored and clears the pending menu, so neither its release nor
  // the left release opens one. The pan goes on, and the move from 5 to 8 scrolls once.
  Tool->MouseDown(id, At(B::mbRight, 5, 5));
  Tool->MouseUp(id, At(B::mbRight, 5, 5));
  EXPECT_TRUE(Tool->GetInUse()) << "a right release does not end the drag";
  Tool->MouseMove(id, At(B::mbLeft, 8, 5));
  EXPECT_EQ(Window->Scrolls.size(), 1u);
  Tool->MouseUp(id, At(B::mbLeft, 8, 5));
  EXPECT_EQ(Popups->size(), 1u);
}

TEST_F(HandToolTest, NoDocumentIgnoresAllButTheMenu) {
  // A press without a document starts nothing. A right press on the window arms the menu, and it
  // opens even though the release carries no document.
  Tool->MouseDown(InvalidDocumentID, At(B::mbLeft, 5, 5));
  EXPECT_FALSE(Tool->GetInUse());
  Tool->MouseDown(Window->ID(), At(B::mbRight, 5, 5));
  Tool->MouseUp(InvalidDocumentID, At(B::mbRight, 5, 5));
  EXPECT_EQ(Popups->size(), 1u);
}

TEST_F(HandToolTest, CenterDocumentOnlyWhenIdleWithAWindow) {
  // Centring is skipped during a pan. When idle it centres once and reports the window's id to the
  // documents service; after all windows are closed there is no active document and nothing
  // happens.
  Tool->MouseDown(Window->ID(), At(B::mbLeft, 5, 5));
  Tool->CenterDocument();
  EXPECT_EQ(Window->Centers, 0);
  Tool->MouseUp(Window->ID(), At(B::mbLeft, 5, 5));
  Tool->CenterDocument();
  EXPECT_EQ(Window->Centers, 1);
  EXPECT_EQ(Documents->Updated.back(), Window->ID());
  Documents->CloseAll();
  Tool->CenterDocument();
  EXPECT_EQ(Window->Centers, 1);
}

}  // namespace
}  // namespace velvorin::tool_testing
