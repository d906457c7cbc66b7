/*
 * Drives a real stamp tool through the painting fixture's engine and windows. Tests Alt-click the
 * source, stroke in a second document and read back pixels and event counts. They also check that
 * a stroke is refused without a valid source, and that options round-trip through a session.
 * Strokes finish on another thread, so the Stroke helper waits for the frame history counter to
 * advance and the tool to stop painting.
 */
#include "tools/painting/stamp/StampTool.h"

#include <gtest/gtest.h>

#include "platform/Thread.h"
#include "tools/painting/tests/PaintingTestSupport.h"

namespace velvorin::painting_testing {
namespace {

class StampToolTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    // The tool is built without quick info, localization or a pen tablet; the tests' paths work
    // with those absent.
    Tool = std::make_shared<TStampTool>(Documents, Messenger, Engine, nullptr, nullptr, UserInteraction, Frames,
                                        nullptr, Preferences);
    Tool->Initialize();
    // Pressure is turned off so each dab has the full set size and opacity whatever pressure the
    // mouse reports, which keeps the checked pixels repeatable.
    Tool->SetSizePressure(false);
    Tool->SetOpacityPressure(false);
    Tool->SetProfile(TStampToolProfile::Hard);
  }
  void TearDown() override {
    Tool.reset();
    PaintingTest::TearDown();
  }
  static TToolMouseEventData At(int32_t X, int32_t Y, TShiftState Shift = {}) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, Shift, {X, Y}, {X, Y});
  }
  void Stroke(int32_t ID, const std::vector<TPoint>& Path) {
    // The counter is snapshotted before the press. The stroke counts as done only once it has
    // risen past this value and the tool reports no painting, with a 20 s limit.
    const int stops = Frames->History.load();
    Tool->MouseDown(ID, At(Path.front().X, Path.front().Y));
    for (size_t i = 1; i < Path.size(); ++i) Tool->MouseMove(ID, At(Path[i].X, Path[i].Y));
    Tool->MouseUp(ID, At(Path.back().X, Path.back().Y));
    ASSERT_TRUE(WaitServingFor([&] { return Frames->History.load() > stops && !Tool->GetIsPainting(); },
                               std::chrono::seconds(20)));
  }
  std::shared_ptr<TStampTool> Tool;
};

TEST_F(StampToolTest, ClonesFromTheSourceOffsetAcrossDocuments) {
  TDocumentData* source = NewPaintDocument(160, 100);
  TTesselBitmapHelper::FillRectNoClip8(*source->Layer()->Active()->Pixel(), 20, 20, 40, 40, 0xFFFF0000u);
  const int32_t sourceID = OpenWindow(source)->ID();
  TDocumentData* target = NewPaintDocument(160, 100);
  const int32_t targetID = OpenWindow(target)->ID();
  // Alt-click at (30, 30): the source point is kept relative to the source's centre.
  Tool->MouseDown(sourceID, At(30, 30, TShiftState{TShiftStateItem::ssAlt}));
  Tool->MouseUp(sourceID, At(30, 30, TShiftState{TShiftStateItem::ssAlt}));
  // Relative to the 160 x 100 source's centre (80, 50): (30, 30) - (80, 50) = (-50, -20).
  EXPECT_EQ(Tool->Source().SourcePos(), (TPoint{-50, -20}));
  // A stroke from (100, 60) copies what lies around (30, 30) of the source.
  Stroke(targetID, {{100, 60}, {104, 60}});
  EXPECT_EQ(PixelAt(*target, 100, 60).R, 255);
  EXPECT_EQ(PixelAt(*target, 100, 60).A, 255);
  // Target (100, 45) maps back to source (30, 15), above the filled area that starts at y 20.
  EXPECT_EQ(PixelAt(*target, 100, 60 - 15).A, 0);  // beyond the copied square's edge
  // The stroke lands as one events item in the target only; the source is read, never written.
  EXPECT_EQ(target->Events()->Count(), 1);
  EXPECT_EQ(source->Events()->Count(), 0);
}

TEST_F(StampToolTest, WithoutASourceNothingIsPaintedAndTheUserIsTold) {
  TDocumentData* doc = NewPaintDocument();
  const int32_t id = OpenWindow(doc)->ID();
  auto invalid = Watch<TStampToolCloneSourceInvalidMessage>();
  Tool->MouseDown(id, At(10, 10));
  Tool->MouseMove(id, At(20, 10));
  Tool->MouseUp(id, At(30, 10));
  EXPECT_EQ(invalid->size(), 1u);
  EXPECT_EQ(Tool->Points().GetPointCount(), 0);
  EXPECT_EQ(doc->Events()->Count(), 0);
}

TEST_F(StampToolTest, AClosedSourceMakesTheNextStrokeInvalid) {
  TDocumentData* source = NewPaintDocument(500, 400);
  const int32_t sourceID = OpenWindow(source)->ID();
  Tool->MouseDown(sourceID, At(300, 150, TShiftState{TShiftStateItem::ssAlt}));
  Tool->MouseUp(sourceID, At(300, 150, TShiftState{TShiftStateItem::ssAlt}));
  // The 500 x 400 source's centre is (250, 200), so (300, 150) becomes (50, -50).
  EXPECT_EQ(Tool->Source().SourcePos(), (TPoint{50, -50}));
  Documents->Close(sourceID);
  TDocumentData* doc = NewPaintDocument();
  const int32_t id = OpenWindow(doc)->ID();
  auto invalid = Watch<TStampToolCloneSourceInvalidMessage>();
  Tool->MouseDown(id, At(10, 10));
  Tool->MouseUp(id, At(10, 10));
  EXPECT_EQ(invalid->size(), 1u);
}

TEST_F(StampToolTest, OptionsAndSession) {
  EXPECT_FALSE(Tool->GetOptions().Contains(TToolOption::SupportsDropColor));
  // Mode is given in lower case and Size beyond what a uint16_t holds. Both show how loading
  // treats such values.
  TSessionValues values{{"Stamp.Profile", "square"}, {"Stamp.Size", "70000"}, {"Stamp.Mode", "repeatedgepixels"},
                        {"Stamp.Jitter", "12"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetProfile(), TStampToolProfile::Square);
  EXPECT_EQ(Tool->GetSize(), 20);
  EXPECT_EQ(Tool->GetMode(), TPaintCoreCloneMode::RepeatEdgePixels);
  EXPECT_EQ(Tool->GetJitter(), 12);
  TSessionValues saved;
  Tool->SaveSession(&saved);
  // Saving writes the mode in its own spelling, whatever case was loaded.
  EXPECT_EQ(saved["Stamp.Mode"], "RepeatEdgePixels");
  // SetUp turned size pressure off, so it saves as "0".
  EXPECT_EQ(saved["Stamp.SizePressure"], "0");
}

}  // namespace
}  // namespace velvorin::painting_testing
