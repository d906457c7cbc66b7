// The zoom tool's steps, clicks and rectangles, fixed views, quick info, gesture block
// and session.
#include "testing/QuietInteraction.h"
#include "tools/zoom/ZoomTool.h"

#include "services/UserInteraction.h"
#include "tools/tests/QuickInfoFake.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;
using D = TZoomToolDirection;

TEST(ZoomToolSteps, NextValuesInAndOut) {
  struct TCase {
    float From;
    D Direction;
    float Expected;
  };
  // Steps clamp at 32 and 0.0625. A value between steps moves to the neighbouring step in the
  // chosen direction, so 1.5 goes in to 2 and out to 1, and 40 comes back in to 32.
  const TCase cases[] = {{1, D::ZoomIn, 2},           {1, D::ZoomOut, 0.666f},    {0.5f, D::ZoomIn, 0.666f},
                         {32, D::ZoomIn, 32},         {0.0625f, D::ZoomOut, 0.0625f}, {1.5f, D::ZoomIn, 2},
                         {1.5f, D::ZoomOut, 1},       {0.4f, D::ZoomOut, 0.333f}, {40, D::ZoomIn, 32}};
  for (const TCase& c : cases)
    EXPECT_EQ(GetNextZoomValue(c.From, c.Direction), c.Expected) << c.From << " " << EnumName(c.Direction);
}

// Percentages print with at most two decimals and no trailing zeros: 0.0625 gives 6.25 and 2 gives
// 200.
TEST(ZoomToolSteps, PercentReadsLikeZeroPointHashHash) {
  EXPECT_EQ(FormatZoomPercent(0.333f), "33.3");
  EXPECT_EQ(FormatZoomPercent(0.0625f), "6.25");
  EXPECT_EQ(FormatZoomPercent(2), "200");
  EXPECT_EQ(FormatZoomPercent(0.666f), "66.6");
}

class ZoomToolTest : public ToolTest {
 protected:
  // A 200 by 100 document in an 800 by 600 viewer, so at scale 2 it still fits the view.
  void SetUp() override {
    ToolTest::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), true);
    Window->Viewer->resize(800, 600);
    Interaction = std::make_shared<TUserInteraction>(testing::QuietInteractionContainer());
    Tool = std::make_shared<TZoomTool>(Documents, Messenger, Preferences, QuickInfo,
                                       std::make_shared<TPlainLocalization>(), Interaction);
    Tool->Initialize();
  }
  // The document position is half the viewport position, so the viewport point 100,100 maps to
  // document 50,50.
  static TToolMouseEventData At(B Button, int32_t X, int32_t Y, TShiftState Shift = {}) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, TPoint{X, Y}, TPoint{X / 2, Y / 2});
  }
  // A single move, so the gesture's click-or-rectangle decision rests on the end point alone.
  void Drag(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TShiftState Shift = {}) {
    Tool->MouseDown(Window->ID(), At(B::mbLeft, X1, Y1, Shift));
    Tool->MouseMove(Window->ID(), At(B::mbLeft, X2, Y2, Shift));
    Tool->MouseUp(Window->ID(), At(B::mbLeft, X2, Y2, Shift));
  }
  // True if any one of the three gesture interactions is blocked.
  bool Blocked() {
    return Interaction->IsBlocked(TInteraction::MainMenu) || Interaction->IsBlocked(TInteraction::Palettes) ||
           Interaction->IsBlocked(TInteraction::DocumentSwitching);
  }
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TUserInteraction> Interaction;
  // Records what the tool shows; Last gives the most recent text.
  std::shared_ptr<TRecordingQuickInfo> QuickInfo = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TZoomTool> Tool;
};

TEST_F(ZoomToolTest, ClickZoomsOneStepAndCentresASmallDocument) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, 100, 100));
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(Window->AntsPaused, 1);
  Tool->MouseUp(Window->ID(), At(B::mbLeft, 100, 100));
  EXPECT_FLOAT_EQ(Window->GetScale(), 2);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Window->AntsPaused, 0);
  // 400 x 200 fits into 800 x 600: centred, not scrolled to the click.
  EXPECT_EQ(Window->Scrolls.back(), (TViewerWindow::TScroll{100, 50, TDocumentScrollOption::ToCenter}));
  EXPECT_EQ(QuickInfo->Last(), "Zoom: 200 %");
}

// Shift alone turns the cursor to zoom-out. A Ctrl+Alt drag that never moves is a click that zooms
// out one step from 1 to 0.666.
TEST_F(ZoomToolTest, ShiftOrCtrlAltInvertsTheDirectionAndTheCursor) {
  TCustomCursor cursor = TCustomCursor::No;
  Tool->MouseCursor(Window->ID(), At(B::mbLeft, 0, 0, {TShiftStateItem::ssShift}), cursor);
  EXPECT_EQ(cursor, TCustomCursor::ZoomToolOut);
  Tool->MouseCursor(Window->ID(), At(B::mbLeft, 0, 0), cursor);
  EXPECT_EQ(cursor, TCustomCursor::ZoomToolIn);
  Drag(10, 10, 10, 10, {TShiftStateItem::ssAlt, TShiftStateItem::ssCtrl});
  EXPECT_FLOAT_EQ(Window->GetScale(), 0.666f);
}

// Exactly 10 pixels is not more than the click distance, so this is a one-step click.
TEST_F(ZoomToolTest, TenPixelsIsAClickElevenARectangle) {
  Drag(100, 100, 110, 100);
  EXPECT_FLOAT_EQ(Window->GetScale(), 2);
  Window->SetScale(1);
  // 8 by 7 pixels is 11 pixels apart: a rectangle, far beyond one step.
  Drag(100, 100, 108, 107);
  EXPECT_GT(Window->GetScale(), 3);
}

// The view is wider than tall, so the 100-pixel height of the 200 by 100 drag sets the factor: the
// view height over 100.
TEST_F(ZoomToolTest, RectangleFitsTheComparedSide) {
  const int32_t overlays = Window->Viewer->Overlays()->Count();
  const TRect view = Window->Viewport();
  ASSERT_GT(view.Width(), view.Height());
  Drag(100, 100, 300, 200);
  EXPECT_FLOAT_EQ(Window->GetScale(), float(view.Height()) / 100);
  // The middle of press and release (document positions 50,50 and 150,100).
  EXPECT_EQ(Window->Scrolls.back(), (TViewerWindow::TScroll{100, 75, TDocumentScrollOption::ToCenter}));
  EXPECT_EQ(Window->Viewer->Overlays()->Count(), overlays) << "the rectangle overlay goes at the release";
}

// CanAreaZoom rejects the zero-height rectangle, so the release falls back to a step and still
// lifts the block.
TEST_F(ZoomToolTest, RectangleWithoutHeightIsAClick) {
  // A horizontal drag of 50 pixels: no height to fit, zooms one step instead.
  Drag(100, 100, 150, 100);
  EXPECT_FLOAT_EQ(Window->GetScale(), 2);
  EXPECT_FALSE(Blocked());
}

// A zoom-out drag far past the threshold is still one step out.
TEST_F(ZoomToolTest, ZoomingOutHasNoRectangle) {
  Tool->SetDirection(D::ZoomOut);
  Drag(100, 100, 300, 300);
  EXPECT_FLOAT_EQ(Window->GetScale(), 0.666f);
}

// 300 dpi gives 72 / 300 = 0.24, and dpi 0 falls back to 1. Two PrintSize calls and ActualPixels
// each centre the view, hence at least 3 centres.
TEST_F(ZoomToolTest, FixedViews) {
  Doc->SetDpi(300);
  Tool->PrintSize();
  EXPECT_FLOAT_EQ(Window->GetScale(), 0.24f);
  Doc->SetDpi(0);
  Tool->PrintSize();
  EXPECT_FLOAT_EQ(Window->GetScale(), 1);
  Tool->ZoomTo(0.0625f);
  EXPECT_EQ(QuickInfo->Last(), "Zoom: 6.25 %");
  Tool->ActualPixels();
  EXPECT_FLOAT_EQ(Window->GetScale(), 1);
  EXPECT_GE(Window->Centers, 3);
  Tool->FitOnScreen();
  EXPECT_EQ(Window->Fits, std::vector<bool>{true});
  Tool->ZoomIn(TPoint{10, 10});
  EXPECT_FLOAT_EQ(Window->GetScale(), 2);
}

// The commands act only on an idle tool: during the press the scale stays 1 and nothing is
// centred. After all documents close, ZoomIn has no active document and returns.
TEST_F(ZoomToolTest, CommandsWaitForTheGesture) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, 10, 10));
  Tool->ZoomIn();
  Tool->ActualPixels();
  EXPECT_FLOAT_EQ(Window->GetScale(), 1);
  EXPECT_EQ(Window->Centers, 0);
  Tool->MouseUp(Window->ID(), At(B::mbLeft, 10, 10));
  Documents->CloseAll();
  Tool->ZoomIn();
}

// A lower-case name loads and an unknown one keeps ZoomOut. Saving writes the canonical name, a
// null map fails, and Reset goes back to ZoomIn and sends exactly one reset message.
TEST_F(ZoomToolTest, SessionAndReset) {
  TSessionValues values{{"Zoom.Direction", "zoomout"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetDirection(), D::ZoomOut);
  values["Zoom.Direction"] = "Sideways";
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetDirection(), D::ZoomOut);
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Zoom.Direction"], "ZoomOut");
  EXPECT_FALSE(Tool->LoadSession(nullptr));
  auto resets = Watch<TToolsResetMessage>();
  Tool->Reset();
  EXPECT_EQ(Tool->GetDirection(), D::ZoomIn);
  EXPECT_EQ(resets->size(), 1u);
}

}  // namespace
}  // namespace velvorin::tool_testing
