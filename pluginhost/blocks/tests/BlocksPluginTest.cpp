// The document, layer, data, selection and channel blocks as C plug-ins built by
// each compiler see them: answers on real 8- and 16-bit documents, refusals, undo of
// what a plug-in changed, and plug-ins that hand the host stale, forged or wild
// objects, impossible rectangles, unterminated texts or a changed FPU state.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "document/history/History.h"
#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/core/PluginRegistry.h"
#include "platform/Thread.h"
#include "pluginhost/blocks/tests/BlocksTestSupport.h"
#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginText.h"
#include "tessel/EngineNames.h"
#include "tessel/Selection.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using A = TPluginHostApplyOption;

// One plug-in build, named by its prefix, and one document colour mode; each test runs once per
// pair.
struct TBlocksCase {
  std::string Prefix;
  TTesselColorMode Mode;
};

// Gives the prefix followed by "_8bit" or "_16bit", so each test instance's name shows both the
// build and the depth.
std::string CaseName(const ::testing::TestParamInfo<TBlocksCase>& Info) {
  return Info.param.Prefix + (Info.param.Mode == TTesselColorMode::RGB8 ? "_8bit" : "_16bit");
}

// The cross product of prefixes and modes: n builds give 2n cases, with 8-bit before 16-bit for
// each build.
std::vector<TBlocksCase> AllCases() {
  std::vector<TBlocksCase> cases;
  for (const auto& prefix : BlocksPluginPrefixes())
    for (auto mode : {TTesselColorMode::RGB8, TTesselColorMode::RGB16}) cases.push_back({prefix, mode});
  return cases;
}

class BlocksPluginTest : public BlocksTest, public ::testing::WithParamInterface<TBlocksCase> {
 protected:
  // Passed to Run together with the name of the plug-in routine the test wants.
  const std::string& P() { return GetParam().Prefix; }
  bool Deep() { return GetParam().Mode == TTesselColorMode::RGB16; }
  // Each call adds a further document in the case's colour mode; later expectations read its size
  // as 120 by 90 with a layer starting at (10, 5).
  TDocumentData* Doc() { return AddDocument(GetParam().Mode); }
  // Comparing this count before and after a run shows whether the call added exactly one undo
  // step.
  int32_t Entries(TDocumentData* D) { return D->History()->EntryCount(); }
  bool Undo(TDocumentData* D) {
    THistoryItemRestoreOptions options;
    // Tests assert this succeeds before comparing restored pixels, so a missing undo step fails
    // visibly.
    return D->History()->StepBack(options);
  }
};

TEST_P(BlocksPluginTest, DocumentBlockAnswersForTheOpenDocuments) {
  // A 50 by 40 document comes first, so the plug-in must see two documents and answer for the
  // second, active one.
  AddDocument(GetParam().Mode, 50, 40);
  TDocumentData* doc = Doc();
  const int32_t newCount = TDocumentData::NewCount();
  // Run gives the call's overall Result and its Details flags; Value reads the numbers the plug-in
  // reported under each key.
  TPluginHostApplyResult result = Run(doc, P(), "DOCUMENT");
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(Value("version"), 4);
  EXPECT_EQ(Value("count"), 2);
  EXPECT_EQ(Value("width"), 120);
  EXPECT_EQ(Value("height"), 90);
  // The mode is 2 for a 16-bit document and 1 for an 8-bit one.
  EXPECT_EQ(Value("mode"), Deep() ? 2 : 1);
  EXPECT_EQ(Value("paper"), 0xFFFFFF);
  EXPECT_EQ(Value("setPaper"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("dpi0"), 72);
  // A requested 5000 dpi is stored as 1000, as both the reply and the document show.
  EXPECT_EQ(Value("dpi5000"), 1000);
  EXPECT_EQ(doc->Dpi(), 1000);
  // The active document is the second one opened, and identifiers run from 1 to 2.
  EXPECT_EQ(Value("identActive"), 2);
  EXPECT_EQ(Value("firstIdent"), 1);
  EXPECT_EQ(Value("lastIdent"), 2);
  EXPECT_EQ(Value("twoObjects"), 1);
  EXPECT_EQ(Value("colorNull"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("colorResult"), PLG_RESULT_OK);
  // (5, 5) lies on the white background only (the layer starts at (10, 5)).
  EXPECT_EQ(Value("color"), 0xFFFFFFFF);
  EXPECT_EQ(Value("repaintEx2"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("repaint"), PLG_RESULT_OK);
  EXPECT_EQ(Value("boundsRight"), 120);
  EXPECT_EQ(Value("modified"), PLG_TRUE);
  EXPECT_TRUE(doc->Modified());
  // A new 16-bit document with one transparent layer, not yet in a window.
  EXPECT_EQ(Value("made"), 1);
  EXPECT_EQ(Value("madeMode"), 2);
  // The document made during the call has no window, so it has no identifier (-1) and cannot be
  // repainted.
  EXPECT_EQ(Value("madeIdent"), -1);
  EXPECT_EQ(Value("madeRepaint"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("madeLayers"), 1);
  EXPECT_EQ(Value("badFormat"), 0);
  EXPECT_EQ(Value("close"), PLG_RESULT_OK);
  EXPECT_EQ(Value("closedId"), 0);
  EXPECT_EQ(Value("closedWidth"), 0);
  EXPECT_EQ(Value("closedLayers"), PLG_RESULT_FAILED);
  // Exactly one document was created by the call, the one the plug-in made.
  EXPECT_EQ(TDocumentData::NewCount(), newCount + 1);
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::LayerOrderChanged));
  // Every object of the call is freed with it.
  EXPECT_EQ(TPluginHandles::Instance().Count(TPluginHandleKind::Document), 0u);
}

TEST_P(BlocksPluginTest, LayerBlockReadsChangesAndCreatesLayers) {
  TDocumentData* doc = Doc();
  // Kept to check the active layer's own opacity, blend mode and name after the call.
  TPixelLayer* layer = doc->Layer()->Active();
  ASSERT_TRUE(Run(doc, P(), "LAYER").Result);
  EXPECT_EQ(Value("count"), 2);
  EXPECT_EQ(Value("bottomStyle"), PLG_LAYER_STYLE_BACKGROUND);
  EXPECT_EQ(Value("topStyle"), PLG_LAYER_STYLE_PIXEL);
  // Only the low four property bits are checked, and all of them are set on the background layer.
  EXPECT_EQ(Value("bottomProperties") & 0x00F, 0x00F);
  EXPECT_EQ(Value("bottomPosition"), 0);
  // The background layer refuses an opacity query.
  EXPECT_EQ(Value("bottomOpacity"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("opacity"), 127);
  // The layer stores 50 after the plug-in's change, while the plug-in's reading is 127; the two
  // numbers are on different scales.
  EXPECT_EQ(layer->Opacity(), 50);
  EXPECT_EQ(Value("blend"), 0);
  EXPECT_EQ(Value("blend2"), 2);
  EXPECT_EQ(layer->BlendMode(), TTesselBlendMode::Multiply);
  EXPECT_EQ(layer->Name(), "Renamed");
  EXPECT_EQ(Value("setNameNull"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("positionY"), 4);
  EXPECT_EQ(Value("colorTag"), 0x0A141E);
  EXPECT_EQ(Value("antiAliasPixel"), PLG_TRUE);
  EXPECT_EQ(Value("fontSizePixel"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("groupingPixel"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("style0"), 0);
  EXPECT_EQ(Value("width0"), 0);
  EXPECT_EQ(Value("made"), 1);
  EXPECT_EQ(Value("countAfter"), 3);
  EXPECT_EQ(Value("madeIsActive"), 1);
  EXPECT_EQ(Value("group"), 1);
  // A group layer answers 2147483647, the largest int32_t value, for its position.
  EXPECT_EQ(Value("groupPosition"), 2147483647);
  EXPECT_EQ(Value("groupBlend"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("grouping"), PLG_RESULT_OK);
  EXPECT_EQ(Value("madeGrouped"), 1);
  // A layer of another document is refused, not taken by its index.
  EXPECT_EQ(Value("setActiveForeign"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("setActive"), PLG_RESULT_OK);
  // The successful setActive made the bottom layer active.
  EXPECT_EQ(doc->Layer()->ActiveIndex(), 0);
  EXPECT_EQ(Value("extend"), PLG_RESULT_OK);
  // Extending a group layer is refused.
  EXPECT_EQ(Value("extendGroup"), PLG_RESULT_FAILED);
}

TEST_P(BlocksPluginTest, InvertThroughTheDataBlockIsOneUndoStep) {
  TDocumentData* doc = Doc();
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(pixels);
  const int32_t entries = Entries(doc);
  TPluginHostApplyResult result = Run(doc, P(), "INVERT");
  ASSERT_TRUE(result.Result);
  // The pixel format is 6 at 16 bits and 2 at 8 bits.
  EXPECT_EQ(Value("format"), Deep() ? 6 : 2);
  // Only the first three channels of each pixel are inverted, and the fourth is kept. 8-bit
  // channels use 255 - v, so 200 becomes 55. 16-bit channels range from 0 to 32768, so 32768
  // becomes 0.
  std::vector<uint8_t> expected = before;
  for (size_t i = 0; i < expected.size(); i += pixels.Bpp())
    for (int c = 0; c < 3; ++c) {
      if (Deep()) {
        // The c-th 16-bit channel of the pixel starting at byte i.
        auto* v = reinterpret_cast<uint16_t*>(&expected[i]) + c;
        *v = uint16_t(32768 - *v);
      } else {
        expected[i + c] = uint8_t(255 - expected[i + c]);
      }
    }
  EXPECT_EQ(Pixels(pixels), expected);
  // The copy for undo is the layer before the call, read only; the layer's colour
  // read during the call is the one before it too.
  EXPECT_EQ(Value("undoData"), 1);
  EXPECT_EQ(Value("undoPixel0"), before[0]);
  EXPECT_EQ(Value("undoSetRow"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("layerColorResult"), PLG_RESULT_OK);
  // The top byte of the colour read during the call is 255.
  EXPECT_EQ(Value("layerColor") >> 24, 255);
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::LayerChanged));
  // The whole inversion is one history entry, and undoing it restores every byte.
  EXPECT_EQ(Entries(doc), entries + 1);
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_P(BlocksPluginTest, InvertInsideTheSelectionOnly) {
  TDocumentData* doc = Doc();
  // Document (30, 25)..(70, 45) is layer (20, 20)..(60, 40).
  doc->Selection()->CreateMask(TRect{30, 25, 70, 45}, 32768);
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(pixels);
  // Both options are needed: without ApplySelection the whole layer would be inverted.
  ASSERT_TRUE(Run(doc, P(), "INVERT", {A::CreateUndo, A::ApplySelection}).Result);
  const std::vector<uint8_t> after = Pixels(pixels);
  const int32_t bpp = pixels.Bpp(), w = pixels.Width();
  // Reads byte 1, the second channel of 8-bit pixels. size_t keeps the row offset from overflowing
  // int.
  auto at = [&](const std::vector<uint8_t>& V, int32_t X, int32_t Y) { return V[(size_t(Y) * w + X) * bpp + 1]; };
  // Layer (30, 30) lies inside (20, 20) to (60, 40); (5, 5) lies above and to the left of it, and
  // (70, 30) to its right.
  EXPECT_NE(at(after, 30, 30), at(before, 30, 30));  // inside
  EXPECT_EQ(at(after, 5, 5), at(before, 5, 5));      // outside
  EXPECT_EQ(at(after, 70, 30), at(before, 70, 30));  // outside, right
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_P(BlocksPluginTest, DataBlockMakesReadsAndRefuses) {
  TDocumentData* doc = Doc();
  const std::vector<uint8_t> before = Pixels(*doc->Layer()->Active()->Pixel());
  // An empty option list means no undo step is created, so nothing written can be kept.
  ASSERT_TRUE(Run(doc, P(), "DATA", {}).Result);
  EXPECT_EQ(Value("source4"), 0);
  // Also no undo copy exists.
  EXPECT_EQ(Value("undoWithout"), 0);  // a call without undo keeps no copy
  EXPECT_EQ(Value("newBpp"), 4);
  EXPECT_EQ(Value("newPixel"), 0);
  EXPECT_EQ(Value("impasto"), 0x808000);
  EXPECT_EQ(Value("badFormat"), 0);
  EXPECT_EQ(Value("imageWidth"), 64);
  EXPECT_EQ(Value("imageHeight"), 48);
  EXPECT_EQ(Value("imageSetRow"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("image16Format"), 6);
  EXPECT_EQ(Value("area"), PLG_RESULT_OK);
  EXPECT_EQ(Value("areaOutside"), 0xAB);
  EXPECT_EQ(Value("areaInside"), Deep() ? 0 : 255);  // alpha (high byte of 32768 at 16 bits is the 4th byte)
  // Fails because the call wrote nothing and made no undo step.
  EXPECT_EQ(Value("reset"), PLG_RESULT_FAILED);      // nothing written, no undo step
  // The active layer is unchanged after the call.
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_P(BlocksPluginTest, SelectionBlockReplacesTheSelectionWithUndo) {
  TDocumentData* doc = Doc();
  const int32_t entries = Entries(doc);
  TPluginHostApplyResult result = Run(doc, P(), "SELECTION");
  ASSERT_TRUE(result.Result);
  // The document starts without a selection, so the mask size and position read as 0 and the
  // bounds cover the layer.
  EXPECT_EQ(Value("present"), 0);
  EXPECT_EQ(Value("width"), 0);
  EXPECT_EQ(Value("x"), 0);
  EXPECT_EQ(Value("boundsX1"), 0);
  EXPECT_EQ(Value("boundsX2"), 100);
  EXPECT_EQ(Value("setPosition"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("remove"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("zeroWidth"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("create"), PLG_RESULT_OK);
  EXPECT_EQ(Value("presentAfter"), PLG_TRUE);
  EXPECT_EQ(Value("widthAfter"), 100);
  EXPECT_EQ(Value("heightAfter"), 50);
  // The selection mask's format is 4 at 16 bits and 0 at 8 bits.
  EXPECT_EQ(Value("maskFormat"), Deep() ? 4 : 0);
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::SelectionChanged));
  // Two bytes hold one 16-bit mask value; an 8-bit mask fills only the first.
  uint8_t mask[2] = {};
  TTesselBitmapHelper::GetPixel(*doc->Selection()->Mask(), 50, 20, mask);
  // Little-endian: at 16 bits the two bytes combine to 32768, full selection; at 8 bits full
  // selection is 255.
  EXPECT_EQ(Deep() ? mask[0] | mask[1] << 8 : mask[0], Deep() ? 32768 : 255);
  EXPECT_EQ(Entries(doc), entries + 1);
  ASSERT_TRUE(Undo(doc));
  // Undo removes the new selection entirely, because the document had none before.
  EXPECT_FALSE(doc->Selection()->IsPresent());
}

TEST_P(BlocksPluginTest, SelectionPositionAndBoundsInTheLayer) {
  TDocumentData* doc = Doc();
  doc->Selection()->CreateMask(TRect{0, 0, 20, 20}, 32768);
  // The selection is 20 wide and placed at fractional coordinates, to check rounding.
  doc->Selection()->SetLocation(TFloatRect{11.5f, 21.5f, 31.5f, 41.5f});
  ASSERT_TRUE(Run(doc, P(), "SELECTION", {}).Result);
  EXPECT_EQ(Value("present"), PLG_TRUE);
  // 11.5 rounds to 12 and 21.5 to 22.
  EXPECT_EQ(Value("x"), 12);
  EXPECT_EQ(Value("y"), 22);
  // The layer starts at (10, 5): the selection from layer x 1.5 (rounds to 2).
  EXPECT_EQ(Value("boundsX1"), 2);
  // Layer bounds subtract the layer origin: 11.5 - 10 = 1.5 rounds to 2, and 31.5 - 10 = 21.5
  // rounds to 22.
  EXPECT_EQ(Value("boundsX2"), 22);
  // Without an undo step the selection is not replaced.
  EXPECT_EQ(Value("create"), PLG_RESULT_FAILED);
  EXPECT_EQ(doc->Selection()->Mask()->Width(), 20);
}

TEST_P(BlocksPluginTest, WritesToTheSelectionMaskAreUndone) {
  TDocumentData* doc = Doc();
  doc->Selection()->CreateMask(TRect{0, 0, 120, 90}, 32768);
  // Tells the plug-in to clear a row after replacing the selection; the parameters are emptied
  // afterwards so later runs are not steered too.
  Parts->Report->Parameters["clearRow"] = 1;
  ASSERT_TRUE(Run(doc, P(), "SELECTION").Result);
  Parts->Report->Parameters.clear();
  EXPECT_EQ(Value("clearRow"), PLG_RESULT_OK);
  ASSERT_TRUE(doc->Selection()->IsPresent());
  // The plug-in replaced the selection by (0, 0, 100, 50) and then cleared its first
  // row, which the host trims away after the call.
  EXPECT_EQ(doc->Selection()->Location().Top, 1.0f);
  // The 50-row selection loses its cleared first row, leaving 49 rows starting at top 1.
  EXPECT_EQ(doc->Selection()->Mask()->Height(), 49);
  ASSERT_TRUE(Undo(doc));
  uint8_t mask[2] = {0, 0};
  ASSERT_TRUE(doc->Selection()->IsPresent());
  EXPECT_EQ(doc->Selection()->Mask()->Width(), 120);
  TTesselBitmapHelper::GetPixel(*doc->Selection()->Mask(), 5, 0, mask);
  // The original full mask is back, so a pixel in its first row is selected again.
  EXPECT_NE(mask[0] | mask[1], 0);
}

TEST_P(BlocksPluginTest, ChannelBlockCreatesAndMovesSavedSelections) {
  TDocumentData* doc = Doc();
  TPluginHostApplyResult result = Run(doc, P(), "CHANNEL");
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(Value("count"), 0);
  EXPECT_EQ(Value("zero"), 0);
  EXPECT_EQ(Value("made"), 1);
  EXPECT_EQ(Value("countAfter"), 1);
  EXPECT_EQ(Value("positionY"), 20);
  EXPECT_EQ(Value("setNameNull"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("maskWidth"), 200);
  EXPECT_EQ(Value("maskRow"), PLG_RESULT_OK);
  ASSERT_EQ(doc->Selections()->Count(), 1);
  const TRect& location = doc->Selections()->Get(0)->Location();
  // Left 10 and top 20, 200 wide and 100 high, matching the plug-in's positionY of 20 and
  // maskWidth of 200.
  EXPECT_EQ(location, (TRect{10, 20, 210, 120}));
  EXPECT_EQ(doc->Selections()->Get(0)->Name(), "Selection 1");
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::SelectionsChanged));
}

// An index before the first channel gives the first, one at or past the end the last;
// without channels there is none to give.
TEST_P(BlocksPluginTest, ChannelIndicesOutsideTheListGiveTheNearestChannel) {
  TDocumentData* doc = Doc();
  // Tells the plug-in to make two channels and query indices around them.
  Parts->Report->Parameters["indices"] = 1;
  ASSERT_TRUE(Run(doc, P(), "CHANNEL").Result);
  Parts->Report->Parameters.clear();
  // Queried before any channel exists, where no channel can be given.
  EXPECT_EQ(Value("getNone"), 1);
  ASSERT_EQ(doc->Selections()->Count(), 2);
  // The first channel has its top at 20 and the second at 40, so each answer shows which channel
  // an index gave.
  const struct {
    const char* Key;
    int64_t Top;
  } answers[] = {{"getBefore", 20}, {"getFirst", 20}, {"getLast", 40}, {"getAtEnd", 40}, {"getPastEnd", 40}};
  for (const auto& answer : answers) EXPECT_EQ(Value(answer.Key), answer.Top) << answer.Key;
}

TEST_P(BlocksPluginTest, HostileObjectsAndRequestsAreRefused) {
  TDocumentData* doc = Doc();
  const std::vector<uint8_t> before = Pixels(*doc->Layer()->Active()->Pixel());
  ASSERT_TRUE(Run(doc, P(), "HOSTILE").Result);
  // Second call: the objects of the first one are dead.
  for (const char* key : {"keptDocument", "keptLayer", "keptData"}) Parts->Report->Parameters[key] = Value(key);
  ASSERT_TRUE(Run(doc, P(), "HOSTILE").Result);
  Parts->Report->Parameters.clear();
  EXPECT_EQ(Value("staleDocument"), 0);
  EXPECT_EQ(Value("staleLayers"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("staleLayer"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("staleData"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("forgedDocument"), 0);
  EXPECT_EQ(Value("forgedLayers"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("intoBlock"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("madeUp"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("layerAsDocument"), PLG_RESULT_FAILED);
  // A document handle given where a layer is expected gets this answer, not a failure code.
  EXPECT_EQ(Value("documentAsLayer"), 255);
  EXPECT_EQ(Value("nullData"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("overwrittenId"), 1);
  EXPECT_EQ(Value("hugeArea"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("invertedArea"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("hugeSelection"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("hugeLayer"), 0);
  EXPECT_EQ(Value("hugeDocument"), 0);
  // A name longer than the limit is cut to MaxPluginTextLength characters, not refused.
  EXPECT_EQ(Value("longName"), PLG_RESULT_OK);
  EXPECT_EQ(doc->Layer()->Active()->Name().size(), MaxPluginTextLength);
  EXPECT_EQ(Value("sourceGroup"), 0);
  // No hostile request changed the pixels, the layer count or the selection.
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
  EXPECT_EQ(doc->Layer()->Count(), 2);
  EXPECT_FALSE(doc->Selection()->IsPresent());
}

// A text re-rendered through the plug-in interface has the bound a document's reader
// has; new data is sparse, so a large block costs only the tiles the plug-in touches.
TEST_P(BlocksPluginTest, TextRenderingAndNewDataAreBounded) {
  TDocumentData* doc = Doc();
  ASSERT_TRUE(Run(doc, P(), "BOUNDS").Result);
  EXPECT_EQ(Value("hugeText"), PLG_RESULT_FAILED);
  EXPECT_NE(Value("smallText"), PLG_RESULT_FAILED) << "a small text passes the bound";
  ASSERT_EQ(Value("bigData"), 1);
  // 1 << 20 is 1,048,576: the cost must stay far below what clearing the whole block would take.
  EXPECT_LT(Value("bigDataCost"), int64_t(1) << 20) << "3.6 GB of new data must not be cleared up front";
  EXPECT_EQ(Value("bigSet"), PLG_RESULT_OK);
  EXPECT_EQ(Value("bigRead"), 0x04030201);
  // Reading an untouched part of the new data gives zero, while the written pixel reads back what
  // was set.
  EXPECT_EQ(Value("bigUntouched"), 0);
}

TEST_P(BlocksPluginTest, PluginFPUChangesNeitherReachTheBlocksNorStay) {
  TDocumentData* doc = Doc();
  const TPluginFPUState before = TPluginFPUState::Current();
  ASSERT_TRUE(Run(doc, P(), "FPU").Result);
  // The plug-in's changes to the floating-point state are undone when the call returns.
  EXPECT_EQ(TPluginFPUState::Current(), before);
  // Rounded to nearest in the host's own mode, not truncated in the plug-in's.
  EXPECT_EQ(Value("opacity"), 130);
  EXPECT_EQ(Value("mxcsrKept"), 1);
}

TEST_P(BlocksPluginTest, AreaIteratorVisitsClipsInOrderWithUndo) {
  TDocumentData* doc = AddDocument(GetParam().Mode, 400, 200);
  TPixelLayer* layer = doc->Layer()->Active();
  // A 300 by 130 layer on a 400 by 200 document, filled with a ramp so that any change to it is
  // visible.
  layer->SetSize(300, 130, layer->Pixel()->ColorFormat());
  FillRamp(*layer->Pixel());
  const std::vector<uint8_t> before = Pixels(*layer->Pixel());
  const TPluginFPUState fpu = TPluginFPUState::Current();
  TPluginHostApplyResult result = Run(doc, P(), "ITERATE");
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(TPluginFPUState::Current(), fpu);
  EXPECT_EQ(Value("result"), PLG_RESULT_OK);
  // Clips start every 128 pixels: columns at 0, 128 and 256 times rows at 0 and 128 make 6 clips.
  EXPECT_EQ(Value("clips"), 6);
  EXPECT_EQ(Value("format"), Deep() ? 7 : 3);
  EXPECT_EQ(Value("clipX0"), 0);
  EXPECT_EQ(Value("clipX1"), 128);
  EXPECT_EQ(Value("clipX2"), 256);
  // The third clip is still in the first row, so clips are visited row by row, left to right.
  EXPECT_EQ(Value("clipY2"), 0);
  // The block offers as many threads as the machine has processors.
  EXPECT_EQ(Value("maxThreads"), ProcessorCount());
  EXPECT_EQ(Value("lock"), PLG_RESULT_EXCEPTION);
  EXPECT_EQ(Value("badLayer"), PLG_RESULT_FAILED);
  EXPECT_NE(Pixels(*layer->Pixel()), before);
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::LayerChanged));
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_P(BlocksPluginTest, AreaIteratorInParallelMatchesTheSingleThreadedRun) {
  TDocumentData* doc = Doc();
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  // A single-threaded run first; its result is recorded and undone before the parallel run.
  Parts->Report->Parameters["options"] = PLG_ITERATE_PIXELS;
  ASSERT_TRUE(Run(doc, P(), "ITERATE").Result);
  const std::vector<uint8_t> single = Pixels(pixels);
  ASSERT_TRUE(Undo(doc));
  // The parallel run also records threads, and the plug-in counts any clip seen on a thread it did
  // not expect as badThread.
  Parts->Report->Parameters["options"] = PLG_ITERATE_PIXELS | PLG_ITERATE_PARALLEL | PLG_ITERATE_THREAD_RECORD;
  ASSERT_TRUE(Run(doc, P(), "ITERATE").Result);
  Parts->Report->Parameters.clear();
  EXPECT_EQ(Value("badThread"), 0);
  // The parallel run must give exactly the same bytes as the single-threaded one.
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), single);
}

TEST_P(BlocksPluginTest, AreaIteratorWithSelectionChangesOnlySelectedPixels) {
  TDocumentData* doc = Doc();
  doc->Selection()->CreateMask(TRect{30, 25, 70, 45}, 32768);
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(pixels);
  Parts->Report->Parameters["withSelection"] = 1;
  ASSERT_TRUE(Run(doc, P(), "ITERATE").Result);
  Parts->Report->Parameters.clear();
  EXPECT_EQ(Value("clips"), 1);
  // The clip starts at layer (20, 20), which is document (30, 25) minus the layer origin (10, 5).
  EXPECT_EQ(Value("clipX0"), 20);
  EXPECT_EQ(Value("clipY0"), 20);
  const std::vector<uint8_t> after = Pixels(pixels);
  const int32_t bpp = pixels.Bpp(), w = pixels.Width();
  auto at = [&](const std::vector<uint8_t>& V, int32_t X, int32_t Y) { return V[(size_t(Y) * w + X) * bpp + 1]; };
  EXPECT_NE(at(after, 30, 30), at(before, 30, 30));
  EXPECT_EQ(at(after, 5, 5), at(before, 5, 5));
}

TEST_P(BlocksPluginTest, AreaIteratorWithoutWriteOrUndoLeavesTheLayer) {
  TDocumentData* doc = Doc();
  TTesselBitmap& pixels = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(pixels);
  Parts->Report->Parameters["options"] = PLG_ITERATE_PIXELS | PLG_ITERATE_NO_WRITE | PLG_ITERATE_NO_UNDO;
  TPluginHostApplyResult result = Run(doc, P(), "ITERATE");
  Parts->Report->Parameters.clear();
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(Value("clips"), 1);
  EXPECT_EQ(Pixels(pixels), before);
  // With neither writing nor undo, the call reports no undo change and no layer change.
  EXPECT_FALSE(result.Details.Contains(TPluginHostApplyDetail::UndoChanged));
  EXPECT_FALSE(result.Details.Contains(TPluginHostApplyDetail::LayerChanged));
}

TEST_P(BlocksPluginTest, PixelFetcherConvertAndGuides) {
  TDocumentData* doc = Doc();
  ASSERT_TRUE(Run(doc, P(), "PIXELS").Result);
  EXPECT_EQ(Value("setGet"), 0x04030201);
  EXPECT_EQ(Value("default"), 0x07070707);
  EXPECT_EQ(Value("wrap"), 0x04030201);
  EXPECT_EQ(Value("wrap2"), 0x08070605);
  EXPECT_EQ(Value("smear"), 0x0C0B0A09);
  EXPECT_EQ(Value("black"), 0);
  EXPECT_EQ(Value("background"), 0xFF0000FF);
  EXPECT_EQ(Value("badMode"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("readonlySet"), PLG_RESULT_OK);
  EXPECT_EQ(Value("readonlyGet"), 0);
  EXPECT_EQ(Value("nullData"), 0);
  EXPECT_EQ(Value("gray8To16"), 32768);
  EXPECT_EQ(Value("rgba16To8"), 0x000180FF);
  EXPECT_EQ(Value("buffer0"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("bufferNegative"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("buffer16Zero"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("buffer16Negative"), PLG_RESULT_FAILED);
  // After a refused count the buffer still holds what the plug-in put there.
  EXPECT_EQ(Value("buffer16Kept"), 0x09090909) << "a refused count writes nothing";
  EXPECT_EQ(Value("buffer16"), PLG_RESULT_OK);
  EXPECT_EQ(Value("buffer16Out"), 0x090180FF) << "three values converted, the fourth byte kept";
  EXPECT_EQ(Value("buffer1"), 129);
  EXPECT_EQ(Value("buffer2"), 16448);
  EXPECT_EQ(Value("bufferAfter"), 0xBEEF);
  EXPECT_EQ(Value("impasto0"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("nullConvert"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("guidePosition2"), PLG_RESULT_EXCEPTION);
  EXPECT_EQ(Value("guideOrientation"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("guideCreate"), PLG_RESULT_OK);
  // The plug-in created guides until the document had three, as the grid shows.
  EXPECT_EQ(Value("guideCount"), 3);
  EXPECT_EQ(Value("guideOrientation2"), 1);
  EXPECT_EQ(Value("guidePosition0"), 15);
  EXPECT_EQ(Value("guideBadDoc"), PLG_RESULT_FAILED);
  EXPECT_EQ(doc->Grid()->GuidesCount(), 3);
}

TEST_P(BlocksPluginTest, SettingsLastFromCallToCall) {
  TDocumentData* doc = Doc();
  // The first run stores settings; the second run reads them back from the file.
  Parts->Report->Parameters["write"] = 1;
  ASSERT_TRUE(Run(doc, P(), "SETTINGS").Result);
  Parts->Report->Parameters.clear();
  EXPECT_EQ(Value("setInteger"), PLG_RESULT_OK);
  EXPECT_EQ(Value("badName"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("emptyName"), PLG_RESULT_FAILED);
  // A file that another plug-in's duplicate name would have spoiled: the last one wins.
  std::string text = ReadText(SettingsFile());
  // The last quote closes the last attribute value, so the inserted attributes land inside the
  // same element.
  const size_t close = text.rfind("\"");
  ASSERT_NE(close, std::string::npos);
  // Adds "Twice" twice, with 1 then 2, plus a "Yes" attribute, as another plug-in's file could
  // contain.
  text.insert(close + 1, "\n\t\tTwice=\"1\"\n\t\tYes=\"yes\"\n\t\tTwice=\"2\"");
  WriteBytes(SettingsFile(), text);
  ASSERT_TRUE(Run(doc, P(), "SETTINGS").Result);
  EXPECT_EQ(Value("width"), 640);
  // A name not in the file gives the caller's default.
  EXPECT_EQ(Value("missing"), 42);
  EXPECT_EQ(Value("on"), PLG_TRUE);
  EXPECT_EQ(Value("offDefault"), PLG_TRUE);
  EXPECT_EQ(Value("key0"), 'a');
  EXPECT_EQ(Value("key1"), '&');
  EXPECT_EQ(Value("key2"), '"');
  EXPECT_EQ(Value("keyLower"), 0);  // names are compared exactly: the empty text
  // The later of the two duplicate attributes wins.
  EXPECT_EQ(Value("twice"), 2);
  EXPECT_EQ(Value("yes"), 0);
}

TEST_P(BlocksPluginTest, DialogsMemoryAndFileBlocks) {
  TDocumentData* doc = Doc();
  // The localized text replaces the English message in the first dialog shown.
  Parts->Localization->Texts[{0, "An unknown error has occurred while reading data."}] = "Lesefehler";
  // Every dialog is answered with No, which turns the confirmation into PLG_RESULT_CANCELLED.
  Parts->Dialogs->Answer = mrNo;
  ASSERT_TRUE(Run(doc, P(), "DIALOGS").Result);
  EXPECT_EQ(Value("mainDialogs"), 1);
  EXPECT_EQ(Value("error"), PLG_RESULT_OK);
  ASSERT_GE(Parts->Dialogs->Shown.size(), 4u);
  EXPECT_EQ(Parts->Dialogs->Shown[0], "Lesefehler");
  EXPECT_EQ(Parts->Dialogs->Shown[1], "Disk full");
  EXPECT_EQ(Value("confirm"), PLG_RESULT_CANCELLED);
  EXPECT_EQ(Value("input2"), '!');
  EXPECT_EQ(Value("folder1"), 'c');
  EXPECT_EQ(Value("about"), PLG_RESULT_OK);
  EXPECT_EQ(Parts->Dialogs->Shown[3], "Title\n\n(c)\n\nMore");
  EXPECT_EQ(Value("alloc0"), PLG_RESULT_OK);
  // A zero-sized allocation succeeds and gives a null pointer.
  EXPECT_EQ(Value("alloc0Null"), 1);
  EXPECT_EQ(Value("alloc"), PLG_RESULT_OK);
  EXPECT_EQ(Value("realloc"), PLG_RESULT_OK);
  EXPECT_EQ(Value("kept"), 7);
  EXPECT_EQ(Value("release"), PLG_RESULT_OK);
  EXPECT_EQ(Value("releasedNull"), 1);
  // Blocks released twice or never handed out are refused, and the program lives on.
  EXPECT_EQ(Value("releaseTwice"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("twiceKept"), 1);
  EXPECT_EQ(Value("releaseForeign"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("reallocForeign"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("foreignKept"), 1);
  // An impossible allocation size ends in an exception result, not a crash.
  EXPECT_EQ(Value("huge"), PLG_RESULT_EXCEPTION);
  EXPECT_EQ(Value("available"), 1);
  EXPECT_EQ(Value("fileNameEmpty"), 1);
  EXPECT_EQ(Value("options"), 0);
  // The answer mrNo closes the notification without OK.
  EXPECT_EQ(Value("noteShow"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Parts->Dialogs->Shown.back(), "First line\r\n\r\nSecond");
  EXPECT_EQ(Value("noteBad"), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Value("noteChecked"), PLG_TRUE);
}

TEST_P(BlocksPluginTest, FontsAndExifBlocks) {
  TDocumentData* doc = Doc();
  ASSERT_TRUE(Run(doc, P(), "FONTSEXIF").Result);
  EXPECT_EQ(Value("fontCount"), 2);
  EXPECT_EQ(Value("betaFirst"), 'B');
  EXPECT_EQ(Value("betaStyles"), 3);
  EXPECT_EQ(Value("noneNull"), 1);
  EXPECT_EQ(Value("hasExif"), PLG_TRUE);
  EXPECT_EQ(Value("getSmall"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("capacitySmall"), 10);
  EXPECT_EQ(Value("get"), PLG_RESULT_OK);
  EXPECT_EQ(Value("sizeBelow"), 1);
  EXPECT_EQ(Value("delete"), PLG_RESULT_OK);
  EXPECT_EQ(Value("hasAfterDelete"), PLG_FALSE);
  EXPECT_EQ(Value("deleteAgain"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("set"), PLG_RESULT_OK);
  EXPECT_EQ(Value("hasAfterSet"), PLG_TRUE);
  EXPECT_EQ(Value("setNull"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("saveMissing"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("badDoc"), PLG_FALSE);
  // The Exif data the plug-in set is now on the document.
  EXPECT_EQ(doc->Exif()->Software(), "Velvorin");
}

// Menu items are Qt actions: they need the application object.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QGuiApplication keeps references to argc and argv for as long as it lives. The
  // application is created once and never deleted.
  static int argc = 1;
  static char name[] = "pluginhost_blocks_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

TEST_P(BlocksPluginTest, MenuItemBlockControlsTheFilterItemByItsMenuName) {
  EnsureApplication();
  TDocumentData* doc = Doc();
  const std::string filter = P() + "_INVERT", menu = P() + "_MENU";
  // The menu name is the filter name with "_MENU" in place of "_INVERT", and it is registered as a
  // dummy plug-in.
  EXPECT_EQ(Parts->MenuItems->ToMenuName(filter), menu);
  const TPluginRegistryItem* dummy = Parts->Host->GetRegistry()->Get(menu);
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->Kind, TPluginKind::Dummy);
  // A stack action that lives through the run, so the test can read back its enabled state and
  // caption.
  QAction item(QString("Invert"));
  Parts->MenuItems->AddMenuItem("Filter", filter, &item);
  ASSERT_TRUE(Run(doc, P(), "MENUS").Result);
  EXPECT_EQ(Value("disable"), PLG_RESULT_OK);
  EXPECT_FALSE(item.isEnabled());
  EXPECT_EQ(Value("enabled"), PLG_FALSE);
  // The item is addressed only by its menu name; the filter name is refused.
  EXPECT_EQ(Value("byFilterName"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("captionNull"), PLG_RESULT_FAILED);
  EXPECT_EQ(Value("caption"), PLG_RESULT_OK);
  EXPECT_EQ(item.text(), QString("Renamed"));
  EXPECT_EQ(Value("captionFirst"), 'R');
  EXPECT_EQ(Value("unknownCaption"), 1);
}

TEST_P(BlocksPluginTest, AutomationDrivesAWindowByName) {
  testing::TestApplication();
  QWidget window;
  window.setObjectName("AutomationForm");
  window.resize(200, 100);
  // Children are owned by the window and freed with it.
  auto* name = new QLineEdit(&window);
  name->setObjectName("NameEdit");
  auto* size = new QSpinBox(&window);
  size->setObjectName("SizeEdit");
  // 77, the value the plug-in sets, lies within 0 to 100, so it is not clamped.
  size->setRange(0, 100);
  auto* ok = new QPushButton("OK", &window);
  ok->setObjectName("OKBtn");
  // The button is moved away from the edits, so a click at its position hits only it.
  ok->move(100, 60);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  // Shown because the automation functions skip invisible windows.
  window.show();
  ASSERT_TRUE(Run(Doc(), P(), "AUTOMATION").Result);
  for (const char* key : {"windows", "controls", "getText", "getSize", "noValue"}) EXPECT_EQ(Value(key), 1) << key;
  for (const char* key : {"setText", "setSize", "click", "visible", "enabled", "key", "press", "release"})
    EXPECT_EQ(Value(key), PLG_TRUE) << key;
  for (const char* key : {"badButton", "noWindow", "nullValue"}) EXPECT_EQ(Value(key), PLG_FALSE) << key;
  EXPECT_EQ(Value("version"), 1);
  EXPECT_EQ(name->text(), QStringLiteral("typed by a plug-in"));
  EXPECT_EQ(size->value(), 77);
  // The plug-in's click made exactly one clicked signal.
  EXPECT_EQ(clicks, 1);
}

// Each test runs for every build and colour mode from AllCases, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Compilers, BlocksPluginTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace velvorin
