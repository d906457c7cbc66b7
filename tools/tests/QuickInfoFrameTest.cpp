/*
 * Tests the quick-info frame through its access object. No frame exists before Show or after Hide,
 * and the frame is the text's bounding box plus 12 pixels. Pointer positions place the frame 15
 * pixels right of and below the cursor. Document corners need an active document window and sit 6
 * pixels inside the viewport's corner.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "tools/QuickInfoFrame.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using namespace tool_testing;

class QuickInfoFrameTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The access object is built over the fixture's document windows, so document positions can
    // find the window a test opens.
    Access = std::make_unique<TQuickInfoFrameAccess>(Documents);
  }
  void TearDown() override {
    // The access object goes first, before the base TearDown closes the windows it may refer to.
    Access.reset();
    ToolTest::TearDown();
  }
  std::unique_ptr<TQuickInfoFrameAccess> Access;
};

TEST_F(QuickInfoFrameTest, UpdateBeforeShowAndAfterHideDoesNothing) {
  Access->Update("Size: 10");
  EXPECT_EQ(Access->Frame(), nullptr);
  Access->Show(TQuickInfoPosition::MouseBottomRight, "a");
  Access->Hide();
  Access->Update("b");
  EXPECT_EQ(Access->Frame(), nullptr);
  EXPECT_FALSE(Access->FollowsPointer());
}

TEST_F(QuickInfoFrameTest, TheFrameIsTheTextPlusTwelvePixels) {
  Access->Show(TQuickInfoPosition::MouseBottomRight, "W: 120 px\nH: 80 px");
  ASSERT_NE(Access->Frame(), nullptr);
  QFont font = QApplication::font();
  font.setPointSize(Access->Frame()->FontSize());
  const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, 10000, 10000), 0, "W: 120 px\nH: 80 px");
  // For example, a text box 80 wide and 30 high gives a frame 92 by 42.
  EXPECT_EQ(Access->Frame()->width(), text.width() + 12);
  EXPECT_EQ(Access->Frame()->height(), text.height() + 12);
  EXPECT_EQ(Access->Popup()->size(), Access->Frame()->size());
  EXPECT_EQ(Access->Frame()->Content(), QString("W: 120 px\nH: 80 px"));
  EXPECT_TRUE(Access->FollowsPointer());
  const QRect r = Access->PlacementRect();
  EXPECT_EQ(r.topLeft(), QCursor::pos() + QPoint(15, 15));
}

TEST_F(QuickInfoFrameTest, DocumentCornersNeedAnActiveDocument) {
  Access->Show(TQuickInfoPosition::DocumentBottomRight, "100%");
  // With no active document there is nothing to place against, so the rect is empty and the frame
  // does not follow the pointer.
  EXPECT_EQ(Access->PlacementRect(), QRect());
  EXPECT_FALSE(Access->FollowsPointer());
  Doc = NewDocument();
  auto window = OpenWindow(Doc.get());
  // Convert clamps INT_MAX to the viewport's last pixel, so corner is the viewport's bottom-right
  // point on screen.
  const TPoint corner = window->Convert(TPoint{INT_MAX, INT_MAX}, TDocumentConvertOption::ViewportToScreen);
  const QRect r = Access->PlacementRect();
  EXPECT_EQ(r.right() + 1, corner.X - 6);
  EXPECT_EQ(r.bottom() + 1, corner.Y - 6);
}

}  // namespace
}  // namespace velvorin
