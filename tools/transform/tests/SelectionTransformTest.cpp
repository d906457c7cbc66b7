// The selection transform tool on real documents: a drag moves the outline inside its
// frame and the apply moves the selection, one undo step "Transform selection" that
// undoes and redoes; scaling the mask with bilinear sampling softens its edges while
// nearest sampling keeps its values; Escape gives the outline back untouched; the
// recording replays to the same mask.
#include <set>
#include <vector>

#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "tessel/BitmapHelper.h"
#include "tessel/display/MarchingAnts.h"
#include "tools/EventsItem.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/transform/SelectionTransformTool.h"

namespace velvorin::tool_testing {
namespace {

// One value per pixel, whatever the mask's depth.
std::vector<uint16_t> MaskValues(TTesselBitmap& Mask) {
  // The whole mask is copied as Bpp bytes per pixel in one rectangle read. The loop below takes
  // one byte per value when Bpp is 1, and otherwise joins two bytes low byte first, so 32768
  // arrives as bytes 0 then 128.
  std::vector<uint8_t> bytes(size_t(Mask.Width()) * Mask.Height() * Mask.Bpp());
  TTesselBitmapHelper::ReadRect(Mask, 0, 0, Mask.Width(), Mask.Height(), bytes.data());
  std::vector<uint16_t> values(size_t(Mask.Width()) * Mask.Height());
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = Mask.Bpp() == 1 ? bytes[i] : uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return values;
}

// Builds a 240 by 180 RGB document with a white background and one rectangular selection from
// (40,30) to (120,90): an 80 by 60 mask filled with 32768. Starting the history gives it the
// single entry "New" that the tests count from.
std::unique_ptr<TDocumentData> SelectedDocument() {
  auto doc = std::make_unique<TDocumentData>("", 240, 180, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  doc->Selection()->CreateMask(TRect{40, 30, 120, 90}, TColorGray16(32768));
  doc->History()->Start("New");
  return doc;
}

class SelectionTransformTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // The events item type is registered first, so applying a transform can record an item that
    // the recording test later replays.
    RegisterEventsItem<TSelectionTransformToolEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionTransform));
    Doc = SelectedDocument();
    Window = OpenWindow(Doc.get());
    // The tool gets the fixture's shared services, with nullptr in one slot, and is usable only
    // after Initialize.
    Tool = std::make_shared<TSelectionTransformTool>(Documents, Messenger, Preferences, Localization, Interaction,
                                                     nullptr, Factory, Check, Progress, Frames);
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    Other.reset();
    OneShotToolTest::TearDown();
  }
  // Builds a mouse event that carries both the document point and the same point converted into
  // viewport coordinates by the window.
  TToolMouseEventData At(int32_t X, int32_t Y, TMouseButton Button = TMouseButton::mbLeft) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {},
                                       Window->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport),
                                       TPoint{X, Y});
  }
  // Press, one move and release, so every drag reaches the tool as exactly one move step from From
  // to To.
  void Drag(TPoint From, TPoint To) {
    const int32_t id = Window->ID();
    Tool->MouseDown(id, At(From.X, From.Y));
    Tool->MouseMove(id, At(To.X, To.Y));
    Tool->MouseUp(id, At(To.X, To.Y));
  }
  void Key(uint16_t Code) {
    const TToolKeyboardEventData data{Code, 0, {}};
    Tool->KeyboardDown(Window->ID(), data);
    Tool->KeyboardUp(Window->ID(), data);
  }
  // An ASSERT in a void helper returns only from the helper, so a calling test goes on after a
  // failed wait. The waits cover the apply work finishing and every blocked interaction being
  // released.
  void ApplyWithEnter() {
    Key(VK::Enter);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }
  TTesselMarchingAnts* Ants() { return Window->Viewer->MarchingAnts(); }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TSelectionTransformTool> Tool;
  std::unique_ptr<TDocumentData> Other;
};

TEST_F(SelectionTransformTest, DragMovesTheSelectionAndUndoRestoresIt) {
  auto states = Watch<TSelectionTransformToolStateChangedMessage>();
  Tool->Start();
  ASSERT_NE(Tool->EventHandler().Overlay(), nullptr);
  EXPECT_EQ(Ants()->Transformation(), &Tool->EventHandler().Overlay()->SelectionTransformation())
      << "the outline is drawn through the transform";
  EXPECT_EQ(Window->AntsPaused, 1);
  // The drag delta is (20,15), so the origin (40,30) becomes (60,45) while the mask keeps its 80
  // by 60 size.
  Drag({80, 60}, {100, 75});
  EXPECT_EQ(Tool->Selection().Values.Position, (TFloatPoint{60, 45}));
  ApplyWithEnter();
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{60, 45, 140, 105}));
  // Entry 0 is "New" from SelectedDocument and entry 1 is the transform; the single recorded event
  // matches it.
  ASSERT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->History()->Entries(1)->Kind(), THistoryEntryKind::TransformTool);
  EXPECT_EQ(Doc->Events()->Count(), 1);
  EXPECT_EQ(Ants()->Transformation(), nullptr) << "the outline is the control's own again";
  EXPECT_EQ(Window->AntsPaused, 0);
  // One state message when Start puts the tool in use and one when the apply ends it, so the last
  // one carries false.
  ASSERT_EQ(states->size(), 2u);
  EXPECT_FALSE(states->back().Value());
  THistoryItemRestoreOptions options;
  // Undo restores the original rectangle, and redo brings the moved one back.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{40, 30, 120, 90}));
  ASSERT_TRUE(Doc->History()->StepForward(options));
  EXPECT_EQ(Doc->Selection()->Location().Left, 60);
}

TEST_F(SelectionTransformTest, LinearScalingSoftensTheEdgeWhileNearestKeepsTheValues) {
  for (const char* quality : {"Linear", "Nearest"}) {
    Preferences->SetValue(TPreferencesEntry::ResampleQuality, TValue(std::string(quality)));
    Tool->Start();
    // Scaling 80 by 60 by 0.45 gives about 36 by 27. Rotating by 10 degrees widens the box to
    // about 36·cos10 + 27·sin10 ≈ 40 pixels, under the bound of 50.
    Tool->SetScale(TFloatPoint{0.45f, 0.45f});
    Tool->SetAngle(10);
    ApplyWithEnter();
    TTesselBitmap& mask = *Doc->Selection()->Mask();
    EXPECT_LT(mask.Width(), 50) << quality;
    std::set<uint16_t> values;
    for (uint16_t v : MaskValues(mask)) values.insert(v);
    // True when every value is 0 or the largest value found. Linear sampling adds values in
    // between along the edge, while nearest sampling only copies existing ones.
    const bool onlyOld = std::all_of(values.begin(), values.end(), [&](uint16_t V) { return V == 0 || V == *values.rbegin(); });
    EXPECT_EQ(onlyOld, std::string(quality) == "Nearest") << quality;
    THistoryItemRestoreOptions options;
    // Undo brings the 80-pixel mask back, so the second pass starts from the same selection as the
    // first.
    ASSERT_TRUE(Doc->History()->StepBack(options));
    EXPECT_EQ(Doc->Selection()->Mask()->Width(), 80);
  }
}

TEST_F(SelectionTransformTest, EscapeGivesTheOutlineBackWithoutAnUndoStep) {
  // The ants' enabled state before Start, so the test can check that Escape restores whatever it
  // was.
  const bool flag = Ants()->MarchingAntsEnabled();
  Tool->Start();
  EXPECT_FALSE(Ants()->MarchingAntsEnabled());
  Drag({80, 60}, {150, 120});
  // Escape after a drag cancels: no history entry, the selection stays where it was, and nothing
  // is left blocked.
  Key(VK::Escape);
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_EQ(Ants()->MarchingAntsEnabled(), flag);
  EXPECT_EQ(Ants()->Transformation(), nullptr);
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{40, 30, 120, 90}));
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(SelectionTransformTest, OutOfTurnCallsAndUnchangedValuesDoNothing) {
  auto settings = Watch<TSelectionTransformToolSettingsChangedMessage>();
  auto popups = Watch<TToolsShowPopupMessage>();
  // Cancel before Start must do nothing, and a second Start leaves the tool in use.
  Tool->Cancel();
  Tool->Start();
  Tool->Start();
  EXPECT_TRUE(Tool->GetInUse());
  // The angle starts at 0, so setting 0 sends no settings message; setting 30 sends exactly one.
  Tool->SetAngle(0);
  EXPECT_TRUE(settings->empty()) << "the current angle is no change";
  Tool->SetAngle(30);
  EXPECT_EQ(settings->size(), 1u);
  EXPECT_FLOAT_EQ(Tool->GetAngle(), 30);
  // A right press and release asks for the popup menu once.
  Tool->MouseDown(Window->ID(), At(80, 60, TMouseButton::mbRight));
  Tool->MouseUp(Window->ID(), At(80, 60, TMouseButton::mbRight));
  EXPECT_EQ(popups->size(), 1u);
  // Cancel drops the pending angle back to 0.
  Tool->Cancel();
  EXPECT_FLOAT_EQ(Tool->GetAngle(), 0);
}

TEST_F(SelectionTransformTest, RecordingReplaysToTheSameMask) {
  Tool->Start();
  Tool->SetAngle(30);
  Drag({80, 60}, {90, 70});
  ApplyWithEnter();
  // The apply recorded one events item at index 0, of the selection transform type.
  auto* item = dynamic_cast<TSelectionTransformToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  // A fresh document with the same starting selection, opened in a second window, is where the
  // replay is checked.
  Other = SelectedDocument();
  OpenWindow(Other.get(), false);
  TSelectionTransformToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.CanExecute(item));
  // Replaying the rotation of 30 and the drag offset of (10,10) must give the same location and
  // the same mask values, pixel for pixel.
  ASSERT_TRUE(executor.Execute(item));
  EXPECT_EQ(Other->Selection()->Location(), Doc->Selection()->Location());
  EXPECT_EQ(MaskValues(*Other->Selection()->Mask()), MaskValues(*Doc->Selection()->Mask()));
}

}  // namespace
}  // namespace velvorin::tool_testing
