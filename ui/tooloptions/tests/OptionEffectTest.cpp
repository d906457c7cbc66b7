// What an option set in a tool's panel does to a document: each case sets one option
// through the panel's controls, clicks the real tool on a real document and checks the
// pixels, against the same click with the option's other value.
#include <QAbstractButton>
#include <QComboBox>

#include "document/history/History.h"
#include "tessel/BitmapHelper.h"
#include "tools/painting/paintbucket/PaintBucketTool.h"
#include "tools/tests/OneShotTestSupport.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// The canvas colour, and the colour of the wall in the contiguity case.
constexpr TColorRGBA8 White{255, 255, 255, 255};
constexpr TColorRGBA8 Black{0, 0, 0, 255};

// Runs a real paint bucket on a 40×30 white layer. The tool's own row table drives it, so each
// case sets options through the controls a user touches and then clicks the tool directly.
class OptionEffectTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // Count walks exactly this 40×30 area, so these sizes and its loops must change together.
    Doc = NewDocument(40, 30);
    Doc->Layer()->NewPixel("Canvas", 40, 30, TTesselColorFormat::RGBA8, White, 100, TLayerColor::Default(),
                           TTesselBlendMode::Blend, false, -1);
    // Starting the history makes each fill its own undo step, which Undo can then step back.
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), false);
    Colors->FForeground = TColorRGB8{0, 0, 255};  // red (B, G, R)
    Colors->FBackground = TColorRGB8{255, 0, 0};  // blue
    Tool = std::make_shared<TPaintBucketTool>(Documents, Messenger, Preferences, Interaction, Colors, Factory, Check,
                                              Gradients, Progress, Localization, Frames);
    Tool->Initialize();
    // TToolsHelper reads this registry, so the panel's rows write to this very tool instance.
    Registry->Tools[TToolName::PaintBucket] = Tool;
    Panel = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::PaintBucket, std::make_shared<TToolsHelper>(Registry), Factory), Messenger);
  }
  // The panel goes first and the registry entry and the tool follow, all before the base fixture
  // releases the document and window.
  void TearDown() override {
    Panel.reset();
    Registry->Tools.clear();
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // Reads one pixel of the active layer, in R, G, B, A order.
  TColorRGBA8 At(int32_t X, int32_t Y) {
    TColorRGBA8 c{};
    TTesselBitmapHelper::GetPixel(*Doc->Layer()->Active()->Pixel(), X, Y, &c);
    return c;
  }
  // Writes a single pixel as the 1×1 rectangle from (X, Y) to (X+1, Y+1).
  void Put(int32_t X, int32_t Y, TColorRGBA8 C) {
    TTesselBitmapHelper::WriteRect(*Doc->Layer()->Active()->Pixel(), X, Y, X + 1, Y + 1, &C);
  }
  // Sends a press and a release at the same point, then waits for the tool's work to finish and
  // the interface to unblock, so the pixels read next are final.
  void Click(int32_t X, int32_t Y) {
    const auto data = TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {}, TPoint{X, Y},
                                                  TPoint{X, Y});
    Tool->MouseDown(Window->ID(), data);
    Tool->MouseUp(Window->ID(), data);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  }
  // Sets an option the way a user does in the panel.
  void SetNumber(const char* Row, double Value) {
    // Finds the control by row name. qobject_cast gives null when the control is of another kind,
    // so a wrong name or a wrong kind fails here.
    auto* edit = qobject_cast<TQDLComboTrackBar*>(Panel->Control(Row));
    ASSERT_NE(edit, nullptr) << Row;
    edit->SetValue(Value);
  }
  void SetCheck(const char* Row, bool Value) {
    auto* box = qobject_cast<QAbstractButton*>(Panel->Control(Row));
    ASSERT_NE(box, nullptr) << Row;
    // Clicks only when the state differs, since a click toggles; clicking every time would flip a
    // box that is already set.
    if (box->isChecked() != Value) box->click();
  }
  void SetChoice(const char* Row, int Item) {
    auto* box = qobject_cast<QComboBox*>(Panel->Control(Row));
    ASSERT_NE(box, nullptr) << Row;
    box->setCurrentIndex(Item);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted here
    // the way a real pick would send it.
    emit box->activated(Item);
  }
  int Count(const std::function<bool(TColorRGBA8)>& Test) {
    int n = 0;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) n += Test(At(x, y));
    return n;
  }
  // Steps the history back one entry, which gives the layer back as it was before the last fill.
  void Undo() {
    THistoryItemRestoreOptions options;
    ASSERT_TRUE(Doc->History()->StepBack(options));
  }
  // Only pure red counts, so pixels with red blended over white are left out.
  static bool IsRed(TColorRGBA8 C) { return C.R == 255 && C.G == 0 && C.B == 0; }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<command_testing::TFakeColors> Colors = std::make_shared<command_testing::TFakeColors>();
  std::shared_ptr<command_testing::TFakeGradientLibrary> Gradients =
      std::make_shared<command_testing::TFakeGradientLibrary>();
  std::shared_ptr<TPaintBucketTool> Tool;
  std::shared_ptr<tooloptions_testing::TFakeTools> Registry = std::make_shared<tooloptions_testing::TFakeTools>();
  std::unique_ptr<TToolOptionsFrame> Panel;
};

TEST_F(OptionEffectTest, ToleranceWidensTheFill) {
  // Columns of grey darker by 8 per column.
  for (int32_t x = 0; x < 40; ++x)
    for (int32_t y = 0; y < 30; ++y) {
      // std::max keeps the value from wrapping: at x=32, 255−256 would be −1, which as uint8_t is
      // 255 (white again). It holds at 0 from that column on. Column 0 is 255, column 1 is 247,
      // column 31 is 7.
      const uint8_t v = uint8_t(std::max(0, 255 - 8 * x));
      Put(x, y, TColorRGBA8{v, v, v, 255});
    }
  SetNumber("Tolerance", 0);
  Click(0, 0);
  const int exact = Count(IsRed);
  // Tolerance 0 from (0, 0) matches only column 0's white: 1 column × 30 rows = 30 pixels.
  EXPECT_EQ(exact, 30) << "one column";
  // Undo brings back the grey columns, so the wider fill is counted on its own.
  Undo();
  SetNumber("Tolerance", 40);
  // Checks that the panel's value reached the tool before the click relies on it.
  EXPECT_EQ(Tool->GetTolerance(), 40);
  Click(0, 0);
  EXPECT_GT(Count(IsRed), exact * 4) << "columns within the tolerance";
}

TEST_F(OptionEffectTest, ContiguousKeepsTheFillInItsRegion) {
  // A black column at x=20 splits the white canvas into a left and a right region.
  for (int32_t y = 0; y < 30; ++y) Put(20, y, Black);
  SetCheck("Contiguous", true);
  Click(2, 2);
  EXPECT_FALSE(IsRed(At(30, 2)));
  SetCheck("Contiguous", false);
  EXPECT_FALSE(Tool->GetContiguous());
  // There is no undo between the clicks, so the left half is already red. The wall is not white
  // and keeps its black.
  Click(30, 2);
  EXPECT_TRUE(IsRed(At(30, 2)));
  EXPECT_FALSE(IsRed(At(20, 2))) << "the wall keeps its colour";
}

TEST_F(OptionEffectTest, OpacityAndContentDecideTheColourLaid) {
  SetNumber("Opacity", 50);
  Click(2, 2);
  const TColorRGBA8 half = At(2, 2);
  EXPECT_EQ(half.R, 255);
  // Red at half opacity over white keeps R at 255 and lowers G to about 255 − 127.5 ≈ 128. The ±2
  // allows for rounding.
  EXPECT_NEAR(half.G, 128, 2) << "half red over white";
  Undo();
  SetNumber("Opacity", 100);
  // Opacity goes back to full, so the background colour is laid at full strength and B = 255, R =
  // 0.
  SetChoice("Fill", 1);  // the background colour
  Click(2, 2);
  const TColorRGBA8 blue = At(2, 2);
  EXPECT_EQ(blue.B, 255);
  EXPECT_EQ(blue.R, 0);
}

// A fill of opacity 0 would lay nothing and still make an undo step: the box stops at 1
// however low the value typed or scrubbed, and the fill then lays a trace of colour.
TEST_F(OptionEffectTest, TheOpacityGoesNoLowerThanOne) {
  // Read once so the box's own shown value can be checked after each typed value.
  auto* edit = qobject_cast<TQDLComboTrackBar*>(Panel->Control("Opacity"));
  ASSERT_NE(edit, nullptr);
  for (const double typed : {0.0, -5.0, 0.4}) {
    // Each round starts from 50. Otherwise, after the first round the box would already read 1,
    // and the check would pass without any clamping taking place.
    SetNumber("Opacity", 50);
    SetNumber("Opacity", typed);
    // Both 0.0 and −5 are clamped up, and 0.4 rounds to 0 and is then clamped, so all three end at
    // 1.
    EXPECT_EQ(Tool->GetOpacity(), 1) << typed;
    EXPECT_EQ(edit->Value(), 1) << typed;
  }
  Click(2, 2);
  const TColorRGBA8 trace = At(2, 2);
  EXPECT_EQ(trace.R, 255);
  // At 1 percent, red over white keeps R at 255 and takes G down by about 2.55, to roughly 252 or
  // 253.
  EXPECT_LT(trace.G, 255) << "one percent of red over white";
}

}  // namespace
}  // namespace velvorin::tool_testing

#include "tools/painting/gradient/GradientTool.h"
#include "tools/tests/QuickInfoFake.h"
#include "ui/tooloptions/ApplyCancelFrame.h"

namespace velvorin::tool_testing {
namespace {

// The gradient panel's apply/cancel box: Cancel gives the layer back as it was before
// the gradient was drawn, Apply keeps it as one undo step.
class GradientApplyCancelTest : public OneShotToolTest {
 protected:
  // A 100×60 green canvas with a gradient tool whose colours match the paint bucket case.
  void SetUp() override {
    OneShotToolTest::SetUp();
    Doc = NewDocument(100, 60);
    Doc->Layer()->NewPixel("Canvas", 100, 60, TTesselColorFormat::RGBA8, TColorRGBA8{0, 255, 0, 255}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    // Gives the viewer a real size, so DragLine's document-to-viewport conversions land in an
    // actual viewport.
    Window->Viewer->resize(640, 480);
    Colors->FForeground = TColorRGB8{0, 0, 255};
    Colors->FBackground = TColorRGB8{255, 0, 0};
    Tool = std::make_shared<TGradientTool>(Documents, Messenger, Preferences, Plain, Interaction, Info, Colors, Factory,
                                           Check, Gradients, Progress, Frames);
    Tool->Initialize();
    Registry->Tools[TToolName::Gradient] = Tool;
    // The third argument supplies the apply/cancel box. Without it, Button would find no
    // TCompactApplyCancelFrame in the panel.
    Panel = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::Gradient, std::make_shared<TToolsHelper>(Registry), Factory), Messenger,
        std::make_shared<TApplyCancelFrameFactory>());
  }
  void TearDown() override {
    // Lets any pending gradient work finish before the panel, registry entry and tool are
    // released.
    if (Tool) WaitIdle();
    Panel.reset();
    Registry->Tools.clear();
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // Copies the whole layer at 4 bytes per pixel (the layer is RGBA8), so the layer can be compared
  // byte for byte before and after.
  std::vector<uint8_t> Pixels() {
    TTesselBitmap& b = *Doc->Layer()->Active()->Pixel();
    std::vector<uint8_t> bytes(size_t(b.Width()) * b.Height() * 4);
    TTesselBitmapHelper::ReadRect(b, 0, 0, b.Width(), b.Height(), bytes.data());
    return bytes;
  }
  // Drags along the middle row (y=30 of 60) across the full width. Each point is passed both as
  // viewport coordinates and as its document point.
  void DragLine() {
    auto at = [&](TPoint P) {
      const TPoint v = Window->Convert(P, TDocumentConvertOption::DocumentToViewport);
      return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {}, v, P);
    };
    Tool->MouseDown(Window->ID(), at({0, 30}));
    Tool->MouseMove(Window->ID(), at({100, 30}));
    Tool->MouseUp(Window->ID(), at({100, 30}));
    ASSERT_TRUE(WaitIdle());
  }
  // Finds the box by type among the panel's children, then the named button inside it, fresh on
  // each call.
  QAbstractButton* Button(const char* Name) {
    auto* box = Panel->findChild<TCompactApplyCancelFrame*>();
    EXPECT_NE(box, nullptr);
    return box ? box->findChild<QAbstractButton*>(Name) : nullptr;
  }
  // Waits for the tool to go idle, then for the interface to unblock. The second wait runs only if
  // the first succeeds.
  bool Settle() { return WaitIdle() && WaitFor([&] { return !AnyBlocked(); }); }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TRecordingQuickInfo> Info = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TPlainLocalization> Plain = std::make_shared<TPlainLocalization>();
  std::shared_ptr<command_testing::TFakeColors> Colors = std::make_shared<command_testing::TFakeColors>();
  std::shared_ptr<command_testing::TFakeGradientLibrary> Gradients =
      std::make_shared<command_testing::TFakeGradientLibrary>();
  std::shared_ptr<TGradientTool> Tool;
  std::shared_ptr<tooloptions_testing::TFakeTools> Registry = std::make_shared<tooloptions_testing::TFakeTools>();
  std::unique_ptr<TToolOptionsFrame> Panel;
};

TEST_F(GradientApplyCancelTest, CancelRestoresTheLayerAndApplyKeepsOneStep) {
  const std::vector<uint8_t> before = Pixels();
  Panel->show();
  EXPECT_FALSE(Button("CancelBtn")->isVisible()) << "no gradient pending";
  DragLine();
  // After the mouse is released, the gradient stays pending as an edit rather than being
  // committed.
  ASSERT_TRUE(Tool->IsEditing());
  EXPECT_TRUE(Button("CancelBtn")->isVisible()) << "the box shows while the gradient is pending";
  EXPECT_NE(Pixels(), before) << "the preview shows";
  // The gradient's edit keeps the interface blocked (but for this bar): the box still acts.
  EXPECT_TRUE(AnyBlocked());
  Button("CancelBtn")->click();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_EQ(Pixels(), before) << "cancel gives the layer back";
  EXPECT_FALSE(Button("CancelBtn")->isVisible());
  // Only the "New" entry remains, so cancelling added no step.
  EXPECT_EQ(Doc->History()->EntryCount(), 1);

  DragLine();
  Button("ApplyBtn")->click();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_NE(Pixels(), before);
  // Apply adds exactly one entry on top of "New".
  EXPECT_EQ(Doc->History()->EntryCount(), 2) << "one undo step";
}

}  // namespace
}  // namespace velvorin::tool_testing
