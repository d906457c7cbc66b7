/*
 * Tests the helper that passes pointer, keyboard and document events to a tool. It skips null
 * tools and copies the last held key into pointer events until that key is released. A throwing
 * tool is reported through the error handler once per mouse gesture but on every key event.
 * Document close is asked only of tools that listen. A recording tool stores each mouse event and
 * throws on demand. A rotated fixture shows that a press on a tool without SupportsRotateView
 * turns the view back and rebuilds the press from the pointer's screen position.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/Keys.h"
#include "tools/BaseTool.h"
#include "tools/EventHelper.h"
#include "tools/Tools.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using namespace tool_testing;

// Keeps every event it gets; raises on demand.
class TRecordingTool : public TBaseTool,
                       public IToolMouseEvents,
                       public IToolKeyboardEvents,
                       public IToolDocumentEvents {
 public:
  using TBaseTool::TBaseTool;
  TToolName Name() override { return FName; }
  TToolOptions GetOptions() override { return FOptions; }
  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t, const TToolMouseEventData& Data) override { Record(Data); }
  void MouseMove(int32_t, const TToolMouseEventData& Data) override { Record(Data); }
  void MouseUp(int32_t, const TToolMouseEventData& Data) override { Record(Data); }
  // The cursor is set before the throw, so a failing call still leaves CrossHair for the helper to
  // return.
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) override {
    Cursor = TCustomCursor::CrossHair;
    if (Fail) throw std::runtime_error("cursor");
  }
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override { Fails(); }
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override { Fails(); }
  // Always refuses the close, which the document-close test reads back.
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = false; }
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}

  std::vector<TToolMouseEventData> Events;
  bool Fail = false;
  TToolName FName = TToolName::Brush;
  TToolOptions FOptions = DefaultToolOptions;

 private:
  // The event is stored before the possible throw, so a failing tool still shows what reached it.
  void Record(const TToolMouseEventData& Data) {
    Events.push_back(Data);
    Fails();
  }
  void Fails() {
    if (Fail) throw std::runtime_error("tool failure");
  }
};

class EventHelperTest : public ToolTest {
 protected:
  // The helper reaches the tools through a TToolsHelper, reports into a counting error handler and
  // takes its cursors from TOrdinalCursors.
  void SetUp() override {
    ToolTest::SetUp();
    Tool = std::make_shared<TRecordingTool>(Documents, Messenger, Preferences);
    Tools = std::make_shared<TTools>(Messenger, std::vector<std::shared_ptr<ITool>>{Tool});
    Tools->SetActive(TToolName::Brush);
    Errors = std::make_shared<TCountingErrorHandler>();
    Helper = std::make_unique<TToolsEventHelper>(std::make_shared<TToolsHelper>(Tools), Errors,
                                                 std::make_shared<TOrdinalCursors>(), Documents);
  }
  // The same point serves as document and viewport position, with no shift keys.
  static TToolMouseEventData At(int32_t X, int32_t Y, TMouseButton Button = TMouseButton::mbLeft) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, {X, Y}, {X, Y});
  }
  std::shared_ptr<TRecordingTool> Tool;
  std::shared_ptr<TTools> Tools;
  std::shared_ptr<TCountingErrorHandler> Errors;
  std::unique_ptr<TToolsEventHelper> Helper;
};

// For a null tool the sends are dropped without error, and the cursor query answers No.
TEST_F(EventHelperTest, NullToolsGetNothingAndTheCursorNo) {
  Helper->SendMouseDown(nullptr, 1, At(1, 1));
  Helper->SendMouseMove(nullptr, 1, At(1, 1));
  Helper->SendMouseUp(nullptr, 1, At(1, 1));
  EXPECT_EQ(Helper->GetMouseCursor(nullptr, 1, At(1, 1)), static_cast<TCursor>(TCustomCursor::No));
  EXPECT_EQ(Helper->GetMouseCursor(Tool.get(), 1, At(1, 1)), static_cast<TCursor>(TCustomCursor::CrossHair));
  EXPECT_TRUE(Errors->Codes.empty());
}

// The space key pressed through the helper is copied into the next move's Key and KeyChar while
// the move keeps its own Shift. After key up, both fields are 0 again.
TEST_F(EventHelperTest, HeldKeyTravelsWithPointerEventsUntilItsRelease) {
  const auto space = TToolKeyboardEventData::Create(VK::Space, u' ', {});
  Helper->SendKeyDownToActive(1, space);
  TToolMouseEventData move = At(4, 5);
  move.Shift = TShiftState{TShiftStateItem::ssShift};
  Helper->SendMouseMove(Tool.get(), 1, move);
  Helper->SendKeyUpToActive(1, space);
  Helper->SendMouseMove(Tool.get(), 1, At(4, 5));
  ASSERT_EQ(Tool->Events.size(), 2u);
  EXPECT_EQ(Tool->Events[0].Key, VK::Space);
  EXPECT_EQ(Tool->Events[0].KeyChar, u' ');
  EXPECT_EQ(Tool->Events[0].Shift, move.Shift);
  EXPECT_EQ(Tool->Events[1].Key, 0);
  EXPECT_EQ(Tool->Events[1].KeyChar, 0);
}

// Key up clears the remembered key even though the tool throws. Each key failure is reported: the
// failing up and the following down give two codes.
TEST_F(EventHelperTest, KeyStateIsClearedAlsoWhenTheToolFailsOnKeyUp) {
  Helper->SendKeyDownToActive(1, TToolKeyboardEventData::Create('A', u'a', {}));
  Tool->Fail = true;
  Helper->SendKeyUpToActive(1, TToolKeyboardEventData::Create('A', u'a', {}));
  EXPECT_EQ(Helper->LastKeyboardEventData().Key, 0);
  Helper->SendKeyDownToActive(1, TToolKeyboardEventData::Create('A', u'a', {}));
  EXPECT_EQ(Errors->Codes.size(), 2u);  // key events are reported each time
}

// During a press-move-release gesture only the first throw is reported, as a single
// ExecuteCommand, and that includes the cursor call made within the gesture.
TEST_F(EventHelperTest, AFailingToolIsReportedOncePerGesture) {
  Tool->Fail = true;
  Helper->SendMouseDown(Tool.get(), 1, At(1, 1));
  for (int i = 0; i < 50; ++i) Helper->SendMouseMove(Tool.get(), 1, At(i, 1));
  Helper->GetMouseCursor(Tool.get(), 1, At(1, 1));
  Helper->SendMouseUp(Tool.get(), 1, At(1, 1));
  EXPECT_EQ(Errors->Codes, std::vector<TErrorCode>{TErrorCode::ExecuteCommand});
  // The hover after the release and the next gesture are reported again.
  Helper->SendMouseMove(Tool.get(), 1, At(2, 2));
  Helper->SendMouseMove(Tool.get(), 1, At(3, 2));
  // Both hover moves together add one report, so the hover counts as a single gesture.
  EXPECT_EQ(Errors->Codes.size(), 2u);
  Helper->SendMouseDown(Tool.get(), 1, At(1, 1));
  EXPECT_EQ(Errors->Codes.size(), 3u);
  // A failing cursor answer keeps what the tool had set before failing.
  EXPECT_EQ(Helper->GetMouseCursor(Tool.get(), 1, At(1, 1)), static_cast<TCursor>(TCustomCursor::CrossHair));
}

// A tool with only the model's interface.
class TPlainTool : public ITool {
 public:
  TToolName Name() override { return TToolName::Hand; }
  bool GetInUse() override { return false; }
};

// TRecordingTool listens for document events and refuses. TPlainTool has only ITool, so the helper
// leaves CanClose as it was.
TEST_F(EventHelperTest, DocumentCloseAsksTheActiveToolWhenItListens) {
  bool canClose = true;
  Helper->SendDocumentCloseToActive(1, canClose);
  EXPECT_FALSE(canClose);
  auto tools = std::make_shared<TTools>(Messenger, std::vector<std::shared_ptr<ITool>>{std::make_shared<TPlainTool>()});
  tools->SetActive(TToolName::Hand);
  TToolsEventHelper plain(std::make_shared<TToolsHelper>(tools), Errors, std::make_shared<TOrdinalCursors>(),
                          Documents);
  canClose = true;
  plain.SendDocumentCloseToActive(1, canClose);
  EXPECT_TRUE(canClose);
}

// The view is rotated by 30 degrees, and the pointer source is replaced by one returning the
// screen spot of document pixel (150, 40).
class RotatedPressTest : public EventHelperTest {
 protected:
  void SetUp() override {
    EventHelperTest::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get());
    Window->SetAngle(30);
    // The pointer rests where document pixel (150, 40) is on screen.
    Helper->SetPointerPosition([this] {
      const TPoint viewport = Window->Viewer->BitmapToControl(TPoint{150, 40}, TRectRounding::Inside);
      const QPoint screen = Window->Viewer->mapToGlobal(QPoint(viewport.X, viewport.Y));
      return TPoint{screen.x(), screen.y()};
    });
  }
  std::shared_ptr<TViewerWindow> Window;
};

// Without SupportsRotateView the press turns the view back to 0 and repaints that one window once.
// The tool receives a press rebuilt from the pointer: about (150, 40) in the document, with its
// viewport position converted in the unrotated view, not the (7, 7) the event was built with.
TEST_F(RotatedPressTest, AToolThatCannotWorkRotatedTurnsTheViewBack) {
  Tool->FOptions = DefaultToolOptions - TToolOptions{TToolOption::SupportsRotateView};
  const TToolMouseEventData press = At(7, 7);
  Helper->SendMouseDown(Tool.get(), Window->ID(), press);
  EXPECT_EQ(Window->GetAngle(), 0);
  EXPECT_EQ(Documents->Updated, std::vector<int32_t>{Window->ID()});
  ASSERT_EQ(Window->Updates.size(), 1u);
  EXPECT_EQ(Window->Updates[0].Option, TDocumentUpdateOption::Repaint);
  ASSERT_EQ(Tool->Events.size(), 1u);
  EXPECT_NEAR(Tool->Events[0].DocumentPos.X, 150, 1);
  EXPECT_NEAR(Tool->Events[0].DocumentPos.Y, 40, 1);
  EXPECT_EQ(Tool->Events[0].ViewportPos,
            Window->Convert(Tool->Events[0].DocumentPos, TDocumentConvertOption::DocumentToViewport));
}

// With rotation allowed, the angle stays, no update is sent and the press arrives unchanged.
TEST_F(RotatedPressTest, AToolThatWorksRotatedGetsThePressAsBuilt) {
  const TToolMouseEventData press = At(7, 7);
  Helper->SendMouseDown(Tool.get(), Window->ID(), press);
  EXPECT_EQ(Window->GetAngle(), 30);
  ASSERT_EQ(Tool->Events.size(), 1u);
  EXPECT_EQ(Tool->Events[0].DocumentPos, press.DocumentPos);
  EXPECT_TRUE(Window->Updates.empty());
}

// The button comes out as left although the shift state holds ssRight, and the source passes
// through. The viewport position is the given point, and the document position is the viewer's
// Inside-rounded conversion of it.
TEST_F(RotatedPressTest, ViewerEventsBecomeToolEvents) {
  const auto data = CreateToolMouseMoveEventFromViewer(*Window->Viewer, TToolMouseEventSource::Tablet,
                                                       TShiftState{TShiftStateItem::ssRight}, 20, 30);
  EXPECT_EQ(data.Button, TMouseButton::mbLeft);
  EXPECT_EQ(data.Source, TToolMouseEventSource::Tablet);
  EXPECT_EQ(data.ViewportPos, (TPoint{20, 30}));
  EXPECT_EQ(data.DocumentPos, Window->Viewer->ControlToBitmap(TPoint{20, 30}, TRectRounding::Inside));
}

}  // namespace
}  // namespace velvorin
