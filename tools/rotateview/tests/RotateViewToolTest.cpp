// The rotate-view tool turns the view by the pointer's turn about the document
// centre, sets angles, and announces the active view's angle.
#include "tools/rotateview/RotateViewTool.h"

#include "tools/tests/QuickInfoFake.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;

// Fixture with a 200 by 100 document in an open window, the tool, and a watch on angle messages;
// Center is the document's middle in viewport coordinates.
class RotateViewToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TRotateViewTool>(Documents, Messenger, Preferences, QuickInfo,
                                             std::make_shared<TPlainLocalization>());
    Tool->Initialize();
    Angles = Watch<TRotateViewToolAngleChangedMessage>();
    // The same point that GetDocumentCenter derives from the 200 by 100 size.
    Center = Window->Convert(TPoint{100, 50}, TDocumentConvertOption::DocumentToViewport);
  }
  // Only the button and the viewport position at the given offset from the centre matter to the
  // tool.
  TToolMouseEventData Around(B Button, int32_t Dx, int32_t Dy) const {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, TPoint{Center.X + Dx, Center.Y + Dy},
                                       TPoint{});
  }
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TRecordingQuickInfo> QuickInfo = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TRotateViewTool> Tool;
  std::shared_ptr<std::vector<TRotateViewToolAngleChangedMessage>> Angles;
  TPoint Center;
};

TEST_F(RotateViewToolTest, AQuarterTurnOfThePointerTurnsTheViewAQuarter) {
  const int32_t id = Window->ID();
  Tool->MouseDown(id, Around(B::mbLeft, 100, 1));  // about 1 degree
  // The drag paused the ants exactly once.
  EXPECT_EQ(Window->AntsPaused, 1);
  EXPECT_EQ(QuickInfo->FStyle, TQuickInfoStyle::StayOnTop);
  Tool->MouseMove(id, Around(B::mbLeft, -1, 100));  // about 91 degrees
  // The pointer turned from about 1 to about 91 degrees, so the view turned by 90.
  EXPECT_EQ(Window->GetAngle(), 90);
  // The popup shows GetText's format filled in with the current angle.
  EXPECT_EQ(QuickInfo->Last(), "Angle: 90 \xC2\xB0");
  // Along the horizontal through the centre the angle holds.
  Tool->MouseMove(id, Around(B::mbLeft, -100, 0));
  EXPECT_EQ(Window->GetAngle(), 90);
  // On round to where it started: 359 -> 1 goes back by 358 and wraps.
  Tool->MouseMove(id, Around(B::mbLeft, -100, -1));
  Tool->MouseMove(id, Around(B::mbLeft, 100, -1));
  Tool->MouseMove(id, Around(B::mbLeft, 100, 1));
  // The summed steps brought the view back to its starting angle.
  EXPECT_EQ(Window->GetAngle(), 0);
  Tool->MouseUp(id, Around(B::mbLeft, 100, 1));
  // The left release ended the drag, resumed the ants and hid the popup once.
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_EQ(QuickInfo->Hides, 1);
}

TEST_F(RotateViewToolTest, RotateToAndReset) {
  // No drag is active, so RotateTo applies.
  Tool->RotateTo(45);
  EXPECT_EQ(Window->GetAngle(), 45);
  const size_t updates = Window->Updates.size();
  const size_t shown = QuickInfo->Texts.size();
  Tool->RotateTo(45);
  EXPECT_EQ(Window->Updates.size(), updates) << "the same angle leaves the view alone";
  EXPECT_EQ(QuickInfo->Texts.size(), shown + 1) << "but the angle is shown";
  Tool->RotateTo(-90);
  // The document stores -90 as 270.
  EXPECT_EQ(Window->GetAngle(), 270);
  auto resets = Watch<TToolsResetMessage>();
  Tool->Reset();
  EXPECT_EQ(Window->GetAngle(), 0);
  // Reset goes through RotateTo, so no reset message is sent.
  EXPECT_TRUE(resets->empty());
}

TEST_F(RotateViewToolTest, AnnouncesTheAngleOfTheActiveView) {
  Window->SetAngle(30);
  // Three announcements follow: one from Activated, one from ViewerRotated and one from
  // DocumentChanged.
  Tool->Activated();
  Tool->ViewerRotated(Window->ID());
  Tool->DocumentChanged(Window->ID(), InvalidDocumentID);
  ASSERT_EQ(Angles->size(), 3u);
  EXPECT_EQ((*Angles)[0].Value(), 30);
  EXPECT_EQ((*Angles)[1].Value(), 30);
  // The invalid new document from DocumentChanged is announced as 0.
  EXPECT_EQ((*Angles)[2].Value(), 0);
  Documents->CloseAll();
  // With every document closed, GetText falls back to its placeholder.
  EXPECT_EQ(Tool->GetText(), "---");
}

TEST_F(RotateViewToolTest, RightClickMenuAndNoDocument) {
  auto popups = Watch<TToolsShowPopupMessage>();
  // A right press followed by its release gives exactly one popup.
  Tool->MouseDown(Window->ID(), Around(B::mbRight, 5, 5));
  Tool->MouseUp(Window->ID(), Around(B::mbRight, 5, 5));
  EXPECT_EQ(popups->size(), 1u);
  // A press on an invalid document never starts a drag.
  Tool->MouseDown(InvalidDocumentID, Around(B::mbLeft, 5, 5));
  EXPECT_FALSE(Tool->GetInUse());
}

}  // namespace
}  // namespace velvorin::tool_testing
