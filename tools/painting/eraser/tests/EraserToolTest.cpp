/*
 * Tests the eraser in the painting test fixture: a full stroke on an opaque layer, the mapping
 * from options to dab, session parsing and saving, and the shift-drag resize. Each test gets a
 * fresh tool without quick info, localization or pen tablet services.
 */
#include "tools/painting/eraser/EraserTool.h"

#include <gtest/gtest.h>

#include "document/history/History.h"
#include "platform/Thread.h"
#include "tools/painting/tests/PaintingTestSupport.h"

namespace velvorin::painting_testing {
namespace {

class EraserToolTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    Tool = std::make_shared<TEraserTool>(Documents, Messenger, Engine, nullptr, nullptr, Colors, UserInteraction,
                                         Frames, nullptr, Preferences);
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    PaintingTest::TearDown();
  }
  // An opaque red layer in a window.
  std::pair<TDocumentData*, int32_t> Opaque() {
    TDocumentData* doc = NewPaintDocument();
    TTesselBitmapHelper::FillRectNoClip8(*doc->Layer()->Active()->Pixel(), 0, 0, 160, 100, 0xFFFF0000u);
    // Returns the document together with the ID of its window, which the mouse calls take as the
    // document ID.
    return {doc, OpenWindow(doc)->ID()};
  }
  // Uses the same point for both positions with the left button; Shift is passed only by the
  // resize test.
  static TToolMouseEventData At(int32_t X, int32_t Y, TShiftState Shift = {}) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, Shift, {X, Y}, {X, Y});
  }
  void Stroke(int32_t ID, const std::vector<TPoint>& Path) {
    // The history counter is read before the stroke, so the wait ends only after this stroke has
    // added history and the tool has stopped painting, with a 20 second limit.
    const int stops = Frames->History.load();
    Tool->MouseDown(ID, At(Path.front().X, Path.front().Y));
    for (size_t i = 1; i < Path.size(); ++i) Tool->MouseMove(ID, At(Path[i].X, Path[i].Y));
    Tool->MouseUp(ID, At(Path.back().X, Path.back().Y));
    ASSERT_TRUE(WaitServingFor([&] { return Frames->History.load() > stops && !Tool->GetIsPainting(); },
                               std::chrono::seconds(20)));
  }
  std::shared_ptr<TEraserTool> Tool;
};

TEST_F(EraserToolTest, TheEraserMakesAlphaZeroWhereItPasses) {
  auto [doc, id] = Opaque();
  // A 20 px dab at default options along y 50 should clear x 20 and x 80 on the path, and leave x
  // 80 at y 10, 40 px off the path, opaque red.
  Stroke(id, {{10, 50}, {80, 50}, {150, 50}});
  EXPECT_EQ(PixelAt(*doc, 80, 50).A, 0);
  EXPECT_EQ(PixelAt(*doc, 20, 50).A, 0);
  EXPECT_EQ(PixelAt(*doc, 80, 10).A, 255);
  EXPECT_EQ(PixelAt(*doc, 80, 10).R, 255);
  ASSERT_EQ(doc->Events()->Count(), 1);
  EXPECT_NE(dynamic_cast<TEraserToolEventsItem*>(doc->Events()->GetItem(0)), nullptr);
  THistoryEntry* entry = doc->History()->Entries(doc->History()->EntryIndex());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Kind(), THistoryEntryKind::EraserTool);
}

TEST_F(EraserToolTest, OptionsBecomeTheEraserDab) {
  TEraserToolPaintSettings& paint = Tool->PaintSettings();
  // True stands for a document with depth, so the default Impasto option gives ColorAndDepth;
  // false gives Color.
  TPaintCoreBrushSettings b = paint.BuildBrushSettings(true);
  EXPECT_EQ(b.Size_Size, 20);
  EXPECT_EQ(b.General_Profile, TPaintCoreBrushProfile::Soft);
  EXPECT_EQ(b.General_BrushMethod, PaintCoreMethodID::Eraser);
  EXPECT_EQ(b.Size_Controller, TPaintCoreInputController::Pressure);
  EXPECT_EQ(b.Impasto_DrawTo, TPaintCoreImpastoDrawTo::ColorAndDepth);
  EXPECT_EQ(paint.BuildBrushSettings(false).Impasto_DrawTo, TPaintCoreImpastoDrawTo::Color);
  Tool->SetProfile(TEraserToolProfile::Hard);
  EXPECT_EQ(paint.BuildBrushSettings(true).General_Profile, TPaintCoreBrushProfile::PixelEdge);
  Tool->SetProfile(TEraserToolProfile::Square);
  b = paint.BuildBrushSettings(true);
  EXPECT_EQ(b.Shape_Shape, TPaintCoreBrushShape::Square);
  EXPECT_EQ(b.General_Profile, TPaintCoreBrushProfile::Flat);
  EXPECT_EQ(paint.GetCursorSettings().BrushSettings.Impasto_DrawTo, TPaintCoreImpastoDrawTo::Color);
}

TEST_F(EraserToolTest, SessionValuesParseOneByOne) {
  // "hard" should map to Hard, "300" is outside opacity's byte range and leaves 100, "1200" is
  // inside the size range and is kept, and "maybe" leaves size pressure at true.
  TSessionValues values{{"Eraser.Profile", "hard"}, {"Eraser.Opacity", "300"}, {"Eraser.Size", "1200"},
                        {"Eraser.Impasto", "0"}, {"Eraser.SizePressure", "maybe"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetProfile(), TEraserToolProfile::Hard);
  EXPECT_EQ(Tool->GetOpacity(), 100);
  EXPECT_EQ(Tool->GetSize(), 1200);
  EXPECT_FALSE(Tool->GetImpasto());
  EXPECT_TRUE(Tool->GetSizePressure());
  // A second load changes only what parses: opacity 150 is taken, and the unknown profile keeps
  // Hard.
  values = {{"Eraser.Opacity", "150"}, {"Eraser.Profile", "Round"}};
  Tool->LoadSession(&values);
  EXPECT_EQ(Tool->GetOpacity(), 150);
  EXPECT_EQ(Tool->GetProfile(), TEraserToolProfile::Hard);
  Tool->Reset();
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Eraser.Impasto"], "-1");
  EXPECT_EQ(saved["Eraser.Profile"], "Soft");
  EXPECT_EQ(saved["Eraser.Size"], "20");
}

TEST_F(EraserToolTest, ResizingToTheSameSizeSendsNothing) {
  // Legacy resize is turned on and the tool's preferences are reloaded before the shift-drags
  // below.
  Preferences->SetValue(TPreferencesEntry::BrushLegacyResize, TValue(true));
  Tool->ToolPreferences().Load();
  auto [doc, id] = Opaque();
  auto changes = Watch<TEraserToolSettingsChangedMessage>();
  const TShiftState shift{TShiftStateItem::ssShift};
  // A 10 px drag leaves the size at 20 and sends no message. A 40 px drag gives 80 and exactly one
  // message. Neither drag records an events item.
  Tool->MouseDown(id, At(50, 50, shift));
  Tool->MouseUp(id, At(60, 50, shift));
  EXPECT_EQ(Tool->GetSize(), 20);
  EXPECT_TRUE(changes->empty());
  Tool->MouseDown(id, At(50, 50, shift));
  Tool->MouseUp(id, At(90, 50, shift));
  EXPECT_EQ(Tool->GetSize(), 80);
  EXPECT_EQ(changes->size(), 1u);
  EXPECT_EQ(doc->Events()->Count(), 0);
}

}  // namespace
}  // namespace velvorin::painting_testing
