// The perspective grid's handles on a real document: the hit test at three view
// scales, drags of each handle with one undo step recorded at the first move, a click
// that records nothing, the hidden grid, and the settings in the session.
#include "testing/QuietInteraction.h"
#include "tools/vanishinggrid/VanishingGridTool.h"

#include "commands/tests/CommandFakes.h"
#include "document/history/History.h"
#include "platform/Container.h"
#include "services/UserInteraction.h"
#include "tools/tests/QuickInfoFake.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;
using I = TPerspectiveGridDragItem;

// Each test starts from a 1000 by 800 document whose history holds one entry, so a count of 2
// later means exactly one step was added. The grid has point 1 at (100, 200) and point 2 at (800,
// 500), and it is shown. At scale 1, view and document positions coincide.
class PerspectiveGridToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    Doc = NewDocument(1000, 800);
    Doc->History()->Start("New");
    Doc->Grid()->SetPerspectivePoint1(TPoint{100, 200});
    Doc->Grid()->SetPerspectivePoint2(TPoint{800, 500});
    Doc->Grid()->SetPerspectiveVisible(true);
    Window = OpenWindow(Doc.get(), true);
    // Scale 1 gives a tolerance of 10 document pixels, which the hit positions in most tests rely
    // on.
    Window->SetScale(1);
    Tool = std::make_shared<TPerspectiveGridTool>(Documents, Messenger, Prefs, Interaction, Info, Plain, Frames);
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    ToolTest::TearDown();
  }
  // The same point is used as both event positions, with no modifier keys.
  static TToolMouseEventData At(B Button, TPoint P) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, P, P);
  }
  // This asks the drag handler directly, without a press, so it changes no state.
  I Hit(TPoint P) { return Tool->EventHandler().GetDragItem(Window->ID(), P); }
  // A single move between press and release is enough to record the drag's undo step.
  void Drag(TPoint From, TPoint To) {
    Tool->MouseDown(Window->ID(), At(B::mbLeft, From));
    Tool->MouseMove(Window->ID(), At(B::mbLeft, To));
    Tool->MouseUp(Window->ID(), At(B::mbLeft, To));
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<command_testing::TFakePreferences> Prefs = std::make_shared<command_testing::TFakePreferences>();
  std::shared_ptr<TUserInteraction> Interaction =
      std::make_shared<TUserInteraction>(testing::QuietInteractionContainer());
  std::shared_ptr<TRecordingQuickInfo> Info = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TPlainLocalization> Plain = std::make_shared<TPlainLocalization>();
  std::shared_ptr<TCountingFrames> Frames = std::make_shared<TCountingFrames>();
  std::shared_ptr<TPerspectiveGridTool> Tool;
};

TEST_F(PerspectiveGridToolTest, TheToleranceIsTenScreenPixels) {
  struct TCase {
    float Scale;
    int32_t Tolerance;
  };
  // The tolerance in document pixels is ten divided by the scale: 10 at 1, 20 at 0.5 and 5 at 2.
  for (const TCase c : {TCase{1, 10}, TCase{0.5f, 20}, TCase{2, 5}}) {
    Window->SetScale(c.Scale);
    // An offset on both axes at once still hits the point, so the check is per axis rather than by
    // distance.
    EXPECT_EQ(Hit({100 + c.Tolerance, 200 + c.Tolerance}), I::P1Point) << c.Scale;
    // One pixel past the tolerance along the horizon y = 200 still lies on point 1's horizon line.
    EXPECT_EQ(Hit({100 + c.Tolerance + 1, 200}), I::P1Line) << c.Scale;
    // At x 500, just beyond the tolerance below the horizon, the position is far from both points,
    // from point 2's horizon and from the vertical line at x 800.
    EXPECT_EQ(Hit({500, 200 + c.Tolerance + 1}), I::None) << c.Scale;
  }
}

TEST_F(PerspectiveGridToolTest, HandlesPointOneFirst) {
  // Within 8 pixels of point 1 the hit is the point; at 40 pixels along y = 200 it is the horizon.
  EXPECT_EQ(Hit({108, 200}), I::P1Point);
  EXPECT_EQ(Hit({140, 200}), I::P1Line);
  EXPECT_EQ(Hit({805, 495}), I::P2Point);
  EXPECT_EQ(Hit({300, 505}), I::P2Line);
  // The vertical line runs through point 2's x, 800, which is why it is hit far above point 2.
  EXPECT_EQ(Hit({800, 50}), I::P3Line);
  EXPECT_EQ(Hit({500, 400}), I::None);
  // Where both horizons meet point 1 wins.
  Doc->Grid()->SetPerspectivePoint2(TPoint{800, 200});
  // (800, 200) is exactly point 2 now, yet point 1's horizon is reported, so point 1's line is
  // tested before point 2's point.
  EXPECT_EQ(Hit({800, 200}), I::P1Line);
  TCustomCursor cursor{};
  Tool->MouseCursor(Window->ID(), At(B::mbLeft, {800, 50}), cursor);
  // The vertical line gets the vertical move cursor, and a point gets the tool's own cursor.
  EXPECT_EQ(cursor, TCustomCursor::MoveToolVertical);
  Tool->MouseCursor(Window->ID(), At(B::mbLeft, {100, 200}), cursor);
  EXPECT_EQ(cursor, TCustomCursor::PerspectiveGridTool);
}

TEST_F(PerspectiveGridToolTest, HiddenGridAnswersNothing) {
  Doc->Grid()->SetPerspectiveVisible(false);
  EXPECT_EQ(Hit({100, 200}), I::None);
  TCustomCursor cursor = TCustomCursor::Arrow;
  Tool->MouseCursor(Window->ID(), At(B::mbLeft, {100, 200}), cursor);
  // A hidden grid replaces the incoming Arrow with No, and the press below does not start a drag.
  EXPECT_EQ(cursor, TCustomCursor::No);
  Tool->MouseDown(Window->ID(), At(B::mbLeft, {100, 200}));
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(PerspectiveGridToolTest, DraggingAVerticalLineMovesOnlyPointTwosX) {
  // The pointer moves 100 left and 40 down. Only point 2's x follows, from 800 to 700, and its y
  // stays 500.
  Drag({800, 50}, {700, 90});
  EXPECT_EQ(Doc->Grid()->PerspectivePoint2(), (TPoint{700, 500}));
  EXPECT_EQ(Doc->Grid()->PerspectivePoint1(), (TPoint{100, 200}));
  // After the release, the main menu block and the paused ants are both undone.
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(Interaction->IsBlocked(TInteraction::MainMenu));
  EXPECT_EQ(Window->AntsPaused, 0);
  ASSERT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->History()->Entries(1)->Kind(), THistoryEntryKind::PersGridTool);
  // The frames' history count rises once for the whole drag.
  EXPECT_EQ(Frames->History.load(), 1);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Grid()->PerspectivePoint2(), (TPoint{800, 500}));
}

TEST_F(PerspectiveGridToolTest, PointAndHorizonDragsAndTheirQuickInfo) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, {102, 198}));
  EXPECT_TRUE(Interaction->IsBlocked(TInteraction::MainMenu));
  Tool->MouseMove(Window->ID(), At(B::mbLeft, {150, 260}));
  // The quick info shows the pointer's position in document pixels.
  EXPECT_EQ(Info->Last(), "X: 150 pixels\r\nY: 260 pixels");
  Tool->MouseMove(Window->ID(), At(B::mbLeft, {160, 270}));
  Tool->MouseUp(Window->ID(), At(B::mbLeft, {160, 270}));
  EXPECT_EQ(Doc->Grid()->PerspectivePoint1(), (TPoint{160, 270}));
  EXPECT_EQ(Doc->History()->EntryCount(), 2) << "one step per drag";
  // Dragging point 2's horizon sideways and down changes only its y: from 500 to 530, keeping x
  // 800.
  Drag({400, 505}, {10, 530});
  EXPECT_EQ(Doc->Grid()->PerspectivePoint2(), (TPoint{800, 530}));
}

TEST_F(PerspectiveGridToolTest, AClickRecordsNothingButMarksTheDocument) {
  Tool->MouseDown(Window->ID(), At(B::mbLeft, {100, 200}));
  Tool->MouseUp(Window->ID(), At(B::mbLeft, {100, 200}));
  // A press and release with no move records no step, but it still marks the document and updates
  // it once.
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_TRUE(Doc->Modified());
  EXPECT_EQ(Documents->Updated, (std::vector<int32_t>{Window->ID()}));
  EXPECT_EQ(Frames->History.load(), 0);
  bool canClose = true;
  Tool->DocumentClose(Window->ID(), canClose);
  // DocumentClose leaves the flag as the caller set it.
  EXPECT_TRUE(canClose) << "the tool never refuses a close";
}

TEST_F(PerspectiveGridToolTest, OptionsReachAShownGridAsOneUndoStepEach) {
  auto changed = Watch<TPerspectiveGridToolChangedMessage>();
  // On a shown grid, an option goes straight into the document, marks it customised and records
  // one step.
  Tool->SetSpacing(40);
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 40);
  EXPECT_TRUE(Doc->ToolSettings()->PerspectiveGridCustomized());
  ASSERT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->History()->Entries(1)->Kind(), THistoryEntryKind::PersGridTool);
  // Typing a number: the first change opens a step, the following ones join it.
  Tool->SetSpacing(4, false);
  Tool->SetSpacing(45, true);
  Tool->SetSpacing(456, true);
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 456);
  EXPECT_EQ(Doc->History()->EntryCount(), 3);
  Tool->SetHorzColor(TColorRGB8{1, 2, 3});
  Tool->SetHorzColor(TColorRGB8{1, 2, 3});
  Tool->SetVertVisible(false);
  // Entries 4 and 5 are the first colour change and the vertical visibility. The repeated colour
  // added nothing.
  EXPECT_EQ(Doc->History()->EntryCount(), 5) << "an unchanged value adds nothing";
  // {1, 2, 3} reads back with R 3, as the header's default {255, 128, 128} reads as 8080FF: the
  // braces list blue, green, red.
  EXPECT_EQ(Doc->Grid()->PerspectiveHColor().R, 3);
  EXPECT_FALSE(Doc->Grid()->PerspectiveVVisible());
  THistoryItemRestoreOptions options;
  // The three steps undone are the visibility, the colour and the merged typed number, which
  // leaves the spacing at 40.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 40) << "one step for the typed number";
  // Option setters send no tool changed message.
  EXPECT_TRUE(changed->empty());
}

TEST_F(PerspectiveGridToolTest, AHiddenGridTakesTheOptionsWhenFirstShown) {
  Doc->Grid()->SetPerspectiveVisible(false);
  Tool->SetSpacing(33);
  Tool->SetVertColor(TColorRGB8{9, 9, 9});
  // The hidden grid keeps the default spacing 100 and gains no history entry.
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 100) << "a hidden grid is left alone";
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  Tool->SetVisible(true);
  EXPECT_TRUE(Doc->Grid()->PerspectiveVisible());
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 33);
  EXPECT_EQ(Doc->Grid()->PerspectiveVColor().R, 9);
  EXPECT_EQ(Doc->History()->EntryCount(), 1) << "showing is no undo step";
  EXPECT_TRUE(Doc->Modified());
  // A customised document keeps its own values when shown again.
  Tool->SetVisible(false);
  Doc->Grid()->SetPerspectiveSpacing(77);
  Tool->SetVisible(true);
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 77);
}

// Point 1 goes back to (500, 400), the centre of the 1000 by 800 document. The spacing returns to
// the option default 100 and the colour to the preference fallback. Reset records one step and
// sends one changed message.
TEST_F(PerspectiveGridToolTest, ResetAndDocumentSwitchesCarryTheValues) {
  auto changed = Watch<TPerspectiveGridToolChangedMessage>();
  Doc->Grid()->SetPerspectiveSpacing(12);
  Tool->Reset();
  EXPECT_EQ(Doc->Grid()->PerspectivePoint1(), (TPoint{500, 400}));
  EXPECT_EQ(Doc->Grid()->PerspectiveSpacing(), 100);
  EXPECT_EQ(PerspectiveGridColorText(Doc->Grid()->PerspectiveHColor()), "8080FF");
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(changed->size(), 1u);
  EXPECT_TRUE(Doc->Grid()->PerspectiveVisible()) << "reset leaves the element as it was";

  Tool->Activated();
  // Activation switches edit mode on for the active document.
  EXPECT_TRUE(Doc->Grid()->PerspectiveEditMode());
  auto other = NewDocument(300, 200);
  other->ToolSettings()->SetPerspectiveGridCustomized(true);
  other->Grid()->SetPerspectiveSpacing(21);
  auto second = OpenWindow(other.get(), false);
  // Switching documents moves edit mode from the old document to the new one. It also reads a
  // customised document's values into the options.
  Tool->DocumentChanged(Window->ID(), second->ID());
  EXPECT_FALSE(Doc->Grid()->PerspectiveEditMode());
  EXPECT_TRUE(other->Grid()->PerspectiveEditMode());
  EXPECT_EQ(Tool->GetSpacing(), 21) << "the options follow a customised document";
  ReleaseWindows();
}

TEST_F(PerspectiveGridToolTest, SettingsInTheSession) {
  // The fake preferences hold nothing readable, so the settings start from the fallback colours.
  TPerspectiveGridToolSettings settings(Prefs);
  EXPECT_EQ(PerspectiveGridColorText(settings.FHorzColor), "8080FF") << "unreadable preference: the fallback";
  TSessionValues values{{"PerspectiveGrid.HorzColor", "80ff80"},
                        {"PerspectiveGrid.VertColor", "80ff8"},
                        {"PerspectiveGrid.Spacing", "70000"},
                        {"PerspectiveGrid.VertVisible", "0"}};
  // "80ff80" is accepted in lower case. "80ff8" has five digits and is rejected, so the vertical
  // colour keeps its fallback 8000FF. "70000" does not fit a uint16_t, so the spacing stays 100.
  settings.LoadFromSession(values);
  EXPECT_EQ(settings.FHorzColor.R, 128);
  EXPECT_EQ(settings.FHorzColor.G, 255);
  EXPECT_EQ(settings.FHorzColor.B, 128);
  EXPECT_EQ(PerspectiveGridColorText(settings.FVertColor), "8000FF");
  EXPECT_EQ(settings.FSpacing, 100);
  EXPECT_FALSE(settings.FVertVisible);
  TSessionValues saved;
  settings.SaveToSession(saved);
  // Colours are written in upper case, and flags as "0" or "1".
  EXPECT_EQ(saved["PerspectiveGrid.HorzColor"], "80FF80");
  EXPECT_EQ(saved.count("PerspectiveGrid.VertColor"), 0u) << "the default colour is not written";
  EXPECT_EQ(saved["PerspectiveGrid.VertVisible"], "0");
  EXPECT_EQ(saved["PerspectiveGrid.Spacing"], "100");
  Prefs->SetValue(TPreferencesEntry::PerspectiveGridHColor, TValue(std::string("102030")));
  // DefaultHorzColor reads the preference on each call, so a later preference change reaches an
  // existing settings object.
  EXPECT_EQ(PerspectiveGridColorText(settings.DefaultHorzColor()), "102030");
}

}  // namespace
}  // namespace velvorin::tool_testing
