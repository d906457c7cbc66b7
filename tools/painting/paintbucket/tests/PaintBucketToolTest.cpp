// The paint bucket fills real documents: regions bounded by one-pixel walls, by
// tolerance and transparency, clipped and faded by the selection, with a colour or a
// gradient over the fill bounds; it records one undo step and one events item that
// replays the same pixels, refuses what it cannot fill before recording anything, and
// the tool always gives the interface back, also when the fill raises.
#include "tools/painting/paintbucket/PaintBucketTool.h"

#include <stdexcept>

#include "commands/tests/CommandFakes.h"
#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/Composite.h"
#include "tessel/SelectionMask.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"
#include "tools/ToolOperation.h"
#include "tools/EventsItem.h"
#include "document/operations/ToleranceMask.h"
#include "tools/painting/paintbucket/Mask.h"
#include "tools/tests/OneShotTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;
using command_testing::TFakeColors;
using command_testing::TFakeGradientLibrary;

constexpr TColorRGBA8 White{255, 255, 255, 255};
constexpr TColorRGBA8 Black{0, 0, 0, 255};
// With the channels stored blue first, this is pure red, and the TColorRGB8{255, 0, 0} that Fill
// passes as the stop colour is pure blue.
constexpr TColorRGB8 Red{0, 0, 255};  // B, G, R

// Raises at the memory check, so the fill raises on the pool thread.
class TThrowingCheck : public ICheck {
 public:
  // Every memory check raises, while IsSizeOk passes, so only the memory check can make the fill
  // fail.
  bool IsMemoryOk(TCheckMemory, int64_t) override { throw std::runtime_error("check failed"); }
  bool IsSizeOk(int32_t, int32_t) override { return true; }
};

// Each test starts with a 40 by 30 white document open in a window, and a tool built with the
// fixture's recording check.
class PaintBucketToolTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // The paint bucket's events item is registered under its tool events ID, as the tool types
    // registration does for the stamp, so that fills can record an item and the executor can
    // replay it.
    RegisterEventsItem<TPaintBucketToolEventsItem>(GetToolEventsItemType(TToolEventsID::PaintBucket));
    Doc = NewCanvas(40, 30);
    Window = OpenWindow(Doc.get(), false);
    Tool = MakeTool(Check);
  }
  // The tool and the replay document are released first, while the services that the base teardown
  // disposes of still exist.
  void TearDown() override {
    Tool.reset();
    Replayed.reset();
    OneShotToolTest::TearDown();
  }
  // The check is a parameter so that a test can build a tool whose fill raises; Initialize runs
  // before the tool is returned.
  std::shared_ptr<TPaintBucketTool> MakeTool(std::shared_ptr<ICheck> UsedCheck) {
    auto tool = std::make_shared<TPaintBucketTool>(Documents, Messenger, Preferences, Interaction, Colors, Factory,
                                                   UsedCheck, Gradients, Progress, Localization, Frames);
    tool->Initialize();
    return tool;
  }
  // A white opaque layer covering the document, history started.
  std::unique_ptr<TDocumentData> NewCanvas(int32_t W, int32_t H, TTesselColorMode Mode = TTesselColorMode::RGB8) {
    auto doc = NewDocument(W, H, Mode);
    const TTesselColorFormat format =
        Mode == TTesselColorMode::RGB16 ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8;
    // A 16-bit document gets an RGBA16 canvas, and any other mode gets RGBA8.
    doc->Layer()->NewPixel("Canvas", W, H, format, White, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false,
                           -1);
    // This "New" entry is the single history entry that RefusalsRecordNothing expects to find
    // after its refusals.
    doc->History()->Start("New");
    return doc;
  }
  TPixelLayer* Layer() { return Doc->Layer()->Active(); }
  static void Put(TPixelLayer* L, int32_t X, int32_t Y, TColorRGBA8 C) {
    TTesselBitmapHelper::WriteRect(*L->Pixel(), X, Y, X + 1, Y + 1, &C);
  }
  static TColorRGBA8 At(TPixelLayer* L, int32_t X, int32_t Y) {
    TColorRGBA8 c{};
    TTesselBitmapHelper::GetPixel(*L->Pixel(), X, Y, &c);
    return c;
  }
  // Only exact, fully opaque red counts, so a partly blended pixel reads as not filled.
  static bool IsRed(TColorRGBA8 C) { return C.R == 255 && C.G == 0 && C.B == 0 && C.A == 255; }
  // Direct fill, as the tool's worker runs it.
  TToolResult Fill(TPoint Pos, uint8_t Tolerance, bool Contiguous = true, uint8_t Opacity = 100,
                   TPaintBucketToolSource Source = TPaintBucketToolSource::StartColor, TGUID Gradient = {}) {
    // Each call uses a fresh filler on the active layer's index, with Red as the start colour and
    // blue as the stop colour.
    TPaintBucketToolFill filler(Documents, Check, Progress, Localization, Frames, Gradients);
    return filler.Fill(Window->ID(), Doc->Layer()->IndexOf(Layer()->ID()), Pos, Opacity, Tolerance, Contiguous,
                       Source, Red, TColorRGB8{255, 0, 0}, Gradient);
  }
  // Draws one text line per row, 'r' for a red pixel and '.' otherwise, so a failing comparison
  // shows a map.
  std::string Picture(TPixelLayer* L) {
    std::string s;
    for (int32_t y = 0; y < L->Pixel()->Height(); ++y) {
      for (int32_t x = 0; x < L->Pixel()->Width(); ++x) s += IsRed(At(L, x, y)) ? 'r' : '.';
      s += '\n';
    }
    return s;
  }
  // The same point is given for both positions the event carries.
  static TToolMouseEventData Mouse(B Button, int32_t X, int32_t Y) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, TPoint{X, Y}, TPoint{X, Y});
  }
  void Click(int32_t X, int32_t Y) {
    Tool->MouseDown(Window->ID(), Mouse(B::mbLeft, X, Y));
    Tool->MouseUp(Window->ID(), Mouse(B::mbLeft, X, Y));
  }

  std::unique_ptr<TDocumentData> Doc, Replayed;
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TFakeColors> Colors = std::make_shared<TFakeColors>();
  std::shared_ptr<TFakeGradientLibrary> Gradients = std::make_shared<TFakeGradientLibrary>();
  std::shared_ptr<TPaintBucketTool> Tool;
};

TEST_F(PaintBucketToolTest, OnePixelMazeKeepsTheFillInItsCorridor) {
  // A spiral of one-pixel black walls; the corridor between them is one pixel wide.
  auto doc = NewCanvas(9, 9);
  Doc = std::move(doc);
  Documents->CloseAll();
  Window = OpenWindow(Doc.get(), false);
  // The spiral's corridor is one pixel wide; the cell at (5, 4) is walled in.
  const char* walls[] = {"#########", "#.......#", "#.#####.#", "#.#..##.#", "#.#.#.#.#",
                         "#.#.###.#", "#.#.....#", "#.#######", "#........"};
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x)
      if (walls[y][x] == '#') Put(Layer(), x, y, Black);
  // The flood starts in the outer corridor at (1, 1) and must wind through the whole spiral.
  ASSERT_EQ(Fill(TPoint{1, 1}, 0), TToolResult::Ok);
  std::string expected;
  for (int32_t y = 0; y < 9; ++y) {
    // Every '.' cell is reached except (5, 4), whose four neighbours (4, 4), (6, 4), (5, 3) and
    // (5, 5) are all walls.
    for (int32_t x = 0; x < 9; ++x) expected += walls[y][x] == '.' && !(x == 5 && y == 4) ? 'r' : '.';
    expected += '\n';
  }
  EXPECT_EQ(Picture(Layer()), expected);
}

TEST_F(PaintBucketToolTest, DiagonalGapDoesNotLetTheFillThrough) {
  // A closed diagonal line from (0, 10) to (10, 0): its cells touch only at corners.
  for (int32_t i = 0; i <= 10; ++i) Put(Layer(), i, 10 - i, Black);
  // A fill that also stepped diagonally would cross the line, for example from (0, 9), where 0 + 9
  // < 10, to (1, 10).
  ASSERT_EQ(Fill(TPoint{0, 0}, 0), TToolResult::Ok);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      // Cells on the line itself have x + y == 10 and stay black.
      const bool above = x + y < 10;
      EXPECT_EQ(IsRed(At(Layer(), x, y)), above) << x << "," << y;
    }
}

TEST_F(PaintBucketToolTest, ToleranceZeroAndThirtyTwo) {
  // Columns of grey from 255 down by 8 per column.
  for (int32_t x = 0; x < 40; ++x)
    for (int32_t y = 0; y < 30; ++y) {
      // Column 31 is 7, and from column 32 on the value would be negative, so it is held at 0.
      const uint8_t v = uint8_t(std::max(0, 255 - 8 * x));
      Put(Layer(), x, y, TColorRGBA8{v, v, v, 255});
    }
  // At tolerance 0 only the 255 column matches, so column 0 fills from top to bottom and column 1
  // (247) does not.
  ASSERT_EQ(Fill(TPoint{0, 0}, 0), TToolResult::Ok);
  EXPECT_TRUE(IsRed(At(Layer(), 0, 29)));
  EXPECT_FALSE(IsRed(At(Layer(), 1, 0)));
  ASSERT_EQ(Fill(TPoint{10, 5}, 32), TToolResult::Ok);
  // Column 10 is 175: columns 6..14 (207..143) lie within 32.
  for (int32_t x = 1; x < 20; ++x) EXPECT_EQ(IsRed(At(Layer(), x, 15)), x >= 6 && x <= 14) << x;
}

TEST_F(PaintBucketToolTest, GlobalFillTakesUnconnectedPixelsOfTheColour) {
  for (int32_t y = 0; y < 30; ++y) Put(Layer(), 20, y, Black);
  // The contiguous fill stops at the black column 20, so white pixels on the right stay white.
  ASSERT_EQ(Fill(TPoint{2, 2}, 0, true), TToolResult::Ok);
  EXPECT_FALSE(IsRed(At(Layer(), 30, 2)));
  // Started on the right, the non-contiguous fill takes every pixel matching white at tolerance 0,
  // but not the black wall.
  ASSERT_EQ(Fill(TPoint{30, 2}, 0, false), TToolResult::Ok);
  EXPECT_TRUE(IsRed(At(Layer(), 30, 2)));
  EXPECT_FALSE(IsRed(At(Layer(), 20, 2)));
}

TEST_F(PaintBucketToolTest, TransparencyDecidesWhatIsTaken) {
  TPixelLayer* top = AddPixel(*Doc, "Top", -1, 40, 30);
  Put(top, 5, 5, TColorRGBA8{0, 0, 255, 255});
  // A transparent pixel with colour channels set is still transparent.
  Put(top, 6, 6, TColorRGBA8{9, 9, 9, 0});
  // Even tolerance 255 does not let the opaque start at (5, 5) spread into the transparent layer
  // around it.
  ASSERT_EQ(Fill(TPoint{5, 5}, 255), TToolResult::Ok);
  EXPECT_TRUE(IsRed(At(top, 5, 5)));
  EXPECT_EQ(At(top, 5, 6).A, 0) << "an opaque start never takes transparent pixels";
  // A transparent start takes transparent pixels whatever their colour channels, so (6, 6) is
  // filled despite its 9s.
  ASSERT_EQ(Fill(TPoint{0, 0}, 0), TToolResult::Ok);
  EXPECT_TRUE(IsRed(At(top, 6, 6)));
  EXPECT_TRUE(IsRed(At(top, 39, 29)));
}

TEST_F(PaintBucketToolTest, OpacityFiftyLaysAlpha127) {
  TPixelLayer* top = AddPixel(*Doc, "Top", -1, 40, 30);
  ASSERT_EQ(Fill(TPoint{0, 0}, 0, true, 50), TToolResult::Ok);
  // Over a transparent pixel, 50 percent opacity lays an alpha of 127 (plus or minus 1), with the
  // red channel still full.
  EXPECT_NEAR(At(top, 3, 3).A, 127, 1) << "combine alpha 127 laid on transparent";
  EXPECT_EQ(At(top, 3, 3).R, 255);
}

// Over pixels of every colour and coverage (tolerance 255 takes them all) the flat
// colour lands exactly as the pixel rule of the blend lays it, at full and part opacity.
TEST_F(PaintBucketToolTest, FlatColourLandsAsThePixelRuleLaysIt) {
  // This is the engine's own pixel rule for blending RGBA8 onto RGBA8, used here as the reference.
  const TPixelCombineEvent blend = CompositePixelProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8,
                                                       TTesselBlendMode::Blend);
  // The ink is reordered into the blue-first RGBA8 layout and made fully opaque.
  const TColorRGBA8 ink{Red.B, Red.G, Red.R, 255};
  for (uint8_t opacity : {uint8_t(100), uint8_t(60)}) {
    std::vector<TColorRGBA8> before;
    // Seeding with the opacity gives each pass a different pattern, and rerunning the test gives
    // the same one.
    uint32_t state = opacity;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        state = state * 1664525u + 1013904223u;
        const TColorRGBA8 c{uint8_t(state >> 8), uint8_t(state >> 16), uint8_t(state >> 24),
                            uint8_t(1 + (state >> 4) % 255)};
        Put(Layer(), x, y, c);
        before.push_back(c);
      }
    ASSERT_EQ(Fill(TPoint{5, 5}, 255, true, opacity), TToolResult::Ok);
    // This is the alpha the blend receives for a fully covered pixel: the tool's opacity byte
    // scaled by full coverage 255 through the same table.
    const uint16_t alpha = MulDiv255Table[ToolOpacityByte(opacity) * 255];
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        TColorRGBA8 expected = before[size_t(y) * 40 + x];
        blend(&ink, &expected, alpha, nullptr);
        const TColorRGBA8 got = At(Layer(), x, y);
        // The test stops at the first mismatch and reports the opacity and the pixel.
        ASSERT_TRUE(got.B == expected.B && got.G == expected.G && got.R == expected.R && got.A == expected.A)
            << int(opacity) << "% at " << x << "," << y;
      }
  }
}

TEST_F(PaintBucketToolTest, SelectionClipsAndAStartOnUnselectedPixelsStillRecords) {
  // The exact red checks at the rectangle's corners show that the value 32768 selects fully.
  Doc->Selection()->CreateMask(TRect{10, 10, 20, 20}, TColorGray16(32768));
  ASSERT_EQ(Fill(TPoint{12, 12}, 0), TToolResult::Ok);
  EXPECT_TRUE(IsRed(At(Layer(), 10, 10)));
  EXPECT_TRUE(IsRed(At(Layer(), 19, 19)));
  // The rectangle's right and bottom edges are exclusive, so (20, 19) and (9, 10) lie outside it.
  EXPECT_FALSE(IsRed(At(Layer(), 9, 10)));
  EXPECT_FALSE(IsRed(At(Layer(), 20, 19)));
  // Outside the selection's rectangle: refused, nothing recorded.
  const int32_t entries = Doc->History()->EntryCount();
  EXPECT_EQ(Fill(TPoint{5, 5}, 0), TToolResult::Invalid);
  EXPECT_EQ(Doc->History()->EntryCount(), entries);
  // Inside the rectangle on pixels the mask leaves out: recorded, nothing painted.
  Doc->Selection()->CreateMask(TRect{10, 10, 20, 20}, TColorGray16(0));
  const int32_t events = Doc->Events()->Count();
  // Clearing the flag here means that a later true would only come from painted pixels.
  Doc->SetModified(false);
  // Tolerance 255 takes the whole selected region, yet a zero mask lets nothing through.
  EXPECT_EQ(Fill(TPoint{11, 11}, 255), TToolResult::Ok);
  EXPECT_EQ(Doc->History()->EntryCount(), entries + 1);
  EXPECT_EQ(Doc->Events()->Count(), events + 1);
  EXPECT_FALSE(Doc->Modified());
}

// A small selection on a large document: the memory check asks for the selection's
// region, not the canvas, and the fill's mask holds tiles only where the selection and
// the fill reach, as the tile engine counts its memory.
TEST_F(PaintBucketToolTest, FillInASmallSelectionCostsItsRegion) {
  Doc = NewCanvas(4000, 3000);
  Documents->CloseAll();
  Window = OpenWindow(Doc.get(), false);
  Doc->Selection()->CreateMask(TRect{1000, 1000, 1020, 1010}, TColorGray16(32768));
  const TTesselBitmap& selected = *Doc->Selection()->Mask();
  const int64_t selectionBytes = int64_t(selected.Width()) * selected.Height() * selected.Bpp();
  // The recorded requests are cleared so that only this fill's memory checks are compared.
  Check->FAsked.Clear();
  ASSERT_EQ(Fill(TPoint{1005, 1005}, 0), TToolResult::Ok);
  EXPECT_EQ(Check->FAsked.Lines(),
            (std::vector<std::string>{"Virtual " + std::to_string(20 * 10 * 5 + selectionBytes)}));
  EXPECT_TRUE(IsRed(At(Layer(), 1000, 1000)));
  EXPECT_TRUE(IsRed(At(Layer(), 1019, 1009)));
  EXPECT_FALSE(IsRed(At(Layer(), 1020, 1009)));
  EXPECT_FALSE(IsRed(At(Layer(), 999, 1000)));

  // Once the layer's tiles under the selection are in memory, a mask of the same fill
  // adds at most the four mask tiles the selection's rectangle touches.
  CreateFillMask(*Doc, *Layer(), TPoint{1005, 1005}, true, 0);
  const int64_t before = TesselTileCache().CurrentSize();
  const std::unique_ptr<TTesselBitmap> mask = CreateFillMask(*Doc, *Layer(), TPoint{1005, 1005}, true, 0);
  EXPECT_LE(TesselTileCache().CurrentSize() - before, 4 * TesselTileSize * TesselTileSize);
  // A full selection leaves mask values at their 8-bit maximum of 255.
  EXPECT_EQ(MaskMaximum(*mask), 255);

  // The memory check still refuses what does not fit.
  Check->FMemoryLimit = 20 * 10 * 5 + selectionBytes - 1;
  EXPECT_EQ(Fill(TPoint{1005, 1005}, 0), TToolResult::NotEnoughMemory);
}

// A feathered selection fades the fill by its values: the mask cut where the fill
// reached equals the whole mask cut by the engine's selection combine, at both depths.
TEST_F(PaintBucketToolTest, FeatheredSelectionCutsTheMaskAsTheSelectionCombineDoes) {
  for (const TTesselColorMode mode : {TTesselColorMode::RGB8, TTesselColorMode::RGB16}) {
    const bool deep = mode == TTesselColorMode::RGB16;
    Doc = NewCanvas(40, 30, mode);
    Documents->CloseAll();
    Window = OpenWindow(Doc.get(), false);
    TPixelLayer* layer = Layer();
    // A wall the fill stops at.
    const TColorRGBA16 wall16{0, 0, 0, 32768};
    for (int32_t x = 0; x < 40; ++x)
      deep ? TTesselBitmapHelper::WriteRect(*layer->Pixel(), x, 17, x + 1, 18, &wall16) : Put(layer, x, 17, Black);
    Doc->Selection()->CreateMask(TRect{5, 4, 37, 26}, TColorGray16(32768));
    TTesselBitmap& selected = *Doc->Selection()->Mask();
    const size_t count = size_t(selected.Width()) * selected.Height();
    std::vector<uint16_t> words(count);
    std::vector<uint8_t> bytes(count);
    // The modulo steps spread the words over 0 to 32768 and the bytes over 0 to 255, so many
    // partial selection levels occur.
    for (size_t i = 0; i < count; ++i) words[i] = uint16_t(i * 997 % 32769), bytes[i] = uint8_t(i * 37 % 256);
    // The selection mask takes the document's depth, so each mode writes its own buffer.
    TTesselBitmapHelper::WriteRect(selected, 0, 0, selected.Width(), selected.Height(),
                                   deep ? static_cast<const void*>(words.data()) : bytes.data());
    for (const bool contiguous : {true, false}) {
      const std::unique_ptr<TTesselBitmap> mask = CreateFillMask(*Doc, *layer, TPoint{20, 10}, contiguous, 0);
      const TRect bounds = GetFillBounds(*Doc, *layer);
      // The expected mask is the raw tolerance mask over the same fill bounds, then cut by the
      // selection through the engine's selection combine.
      std::unique_ptr<TTesselBitmap> expected =
          contiguous ? CreateContiguousMask(*layer->Pixel(), TPoint{20, 10}, bounds, 0, false, true)
                     : CreateGlobalMask(*layer->Pixel(), TPoint{20, 10}, bounds, 0, false, true);
      AddMaskBitmap(*expected, selected, layer->Location(), RoundedRect(Doc->Selection()->Location()),
                    TTesselSelectionAddMode::Cut, false);
      ASSERT_EQ(mask->Bpp(), deep ? 2 : 1);
      // Both buffers hold two bytes a pixel; at 8 bits only the first half is read, and the rest
      // stays zero on both sides.
      std::vector<uint8_t> got(40 * 30 * 2), want(40 * 30 * 2);
      TTesselBitmapHelper::ReadRect(*mask, 0, 0, 40, 30, got.data());
      TTesselBitmapHelper::ReadRect(*expected, 0, 0, 40, 30, want.data());
      EXPECT_EQ(got, want) << deep << contiguous;
      // The test checks that the fill reached a selected pixel, so the comparison is not between
      // two empty masks.
      EXPECT_GT(MaskMaximum(*mask), 0);
    }
  }
}

TEST_F(PaintBucketToolTest, UndoGivesBackAGrownLayer) {
  TPixelLayer* small = AddPixel(*Doc, "Small", -1, 10, 10);
  small->SetLocation(TFloatRect{5, 5, 15, 15});
  const int32_t before = Doc->History()->EntryCount();
  // Outside its 10 by 10 bitmap the small layer is filled as if transparent, so the fill spreads
  // over the whole document.
  ASSERT_EQ(Fill(TPoint{7, 7}, 0), TToolResult::Ok);
  // Grown to cover the document (the bitmap may grow by whole tiles).
  const TFloatRect grown = small->Location();
  EXPECT_LE(grown.Left, 0);
  EXPECT_LE(grown.Top, 0);
  EXPECT_GE(grown.Right, 40);
  EXPECT_GE(grown.Bottom, 30);
  // Document point (0, 0) sits at bitmap position (-Left, -Top) of the grown layer.
  EXPECT_TRUE(IsRed(At(small, int32_t(-grown.Left), int32_t(-grown.Top))));
  EXPECT_TRUE(IsRed(At(small, int32_t(39 - grown.Left), int32_t(29 - grown.Top))));
  ASSERT_EQ(Doc->History()->EntryCount(), before + 1);
  EXPECT_EQ(Doc->History()->Entries(Doc->History()->EntryIndex())->Kind(), THistoryEntryKind::PaintBucketTool);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  // The active layer is fetched again after the undo rather than reusing the pointer from before
  // it.
  small = Doc->Layer()->Active();
  EXPECT_EQ(small->Pixel()->Width(), 10);
  EXPECT_EQ(small->Location().Left, 5);
  // The restored bitmap is the original transparent 10 by 10 one.
  EXPECT_EQ(At(small, 2, 2).A, 0);
}

TEST_F(PaintBucketToolTest, GradientSpansTheSelectionRectangle) {
  // The selection spans the full height, so the fill region runs from x 10 to x 29.
  Doc->Selection()->CreateMask(TRect{10, 0, 30, 30}, TColorGray16(32768));
  ASSERT_EQ(Fill(TPoint{15, 5}, 0, true, 100, TPaintBucketToolSource::Gradient, TFakeGradientLibrary::FGradientId),
            TToolResult::Ok);
  // Red (start) at the selection's left edge, blue (stop) at its right edge.
  const TColorRGBA8 left = At(Layer(), 10, 15), right = At(Layer(), 29, 15), outside = At(Layer(), 9, 15);
  EXPECT_GT(left.R, 220);
  EXPECT_LT(left.B, 35);
  EXPECT_GT(right.B, 220);
  EXPECT_LT(right.R, 35);
  // The pixel just left of the selection keeps its white.
  EXPECT_EQ(outside.R, 255);
  EXPECT_EQ(outside.B, 255);
}

TEST_F(PaintBucketToolTest, MissingGradientIsInvalidAndRecordsNothing) {
  const int32_t entries = Doc->History()->EntryCount();
  // An unknown gradient ID is refused before any history entry or events item is made.
  EXPECT_EQ(Fill(TPoint{1, 1}, 0, true, 100, TPaintBucketToolSource::Gradient, TGUID{1, 2, 3, {}}),
            TToolResult::Invalid);
  EXPECT_EQ(Doc->History()->EntryCount(), entries);
  EXPECT_EQ(Doc->Events()->Count(), 0);
  // A flat colour needs no gradient at all.
  EXPECT_EQ(Fill(TPoint{1, 1}, 0, true, 100, TPaintBucketToolSource::StartColor, TGUID{1, 2, 3, {}}),
            TToolResult::Ok);
}

TEST_F(PaintBucketToolTest, SixteenBitDocumentFillsWithWidenedColour) {
  Doc = NewCanvas(20, 20, TTesselColorMode::RGB16);
  Documents->CloseAll();
  Window = OpenWindow(Doc.get(), false);
  ASSERT_EQ(Fill(TPoint{3, 3}, 0), TToolResult::Ok);
  TColorRGBA16 c{};
  TTesselBitmapHelper::GetPixel(*Layer()->Pixel(), 19, 19, &c);
  // The start colour's 255 red reads back as 32768 in the widened layer, and blue stays 0.
  EXPECT_EQ(c.R, 32768);
  EXPECT_EQ(c.B, 0);
}

TEST_F(PaintBucketToolTest, RefusalsRecordNothing) {
  // A 10-byte limit is below any fill's request.
  Check->FMemoryLimit = 10;
  auto errors = Watch<TToolsShowErrorMessage>();
  EXPECT_EQ(Fill(TPoint{1, 1}, 0), TToolResult::NotEnoughMemory);
  Check->FMemoryLimit = INT64_MAX;
  // A width of 40 allows x from 0 to 39, so -1 and 40 both lie off the canvas.
  EXPECT_EQ(Fill(TPoint{-1, 1}, 0), TToolResult::Invalid);
  EXPECT_EQ(Fill(TPoint{40, 1}, 0), TToolResult::Invalid);
  // The new group becomes the active layer, and a fill needs a pixel layer.
  Doc->Layer()->NewGroup("Group", TLayerColor::Default(), true, -1);
  EXPECT_EQ(Fill(TPoint{1, 1}, 0), TToolResult::Invalid);
  // This single entry is the "New" entry from NewCanvas.
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
}

TEST_F(PaintBucketToolTest, ClickFillsOnThePoolAndGivesTheInterfaceBack) {
  Colors->FForeground = Red;
  Tool->MouseDown(Window->ID(), Mouse(B::mbLeft, 4, 4));
  // Pressing blocks the interface at once and pauses the ants once.
  EXPECT_TRUE(AnyBlocked());
  EXPECT_EQ(Window->AntsPaused, 1);
  // The release elsewhere fills from the press.
  Tool->MouseUp(Window->ID(), Mouse(B::mbLeft, 100, 100));
  // The test first waits for the pool, then for the completion that unblocks on the main thread.
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  EXPECT_TRUE(IsRed(At(Layer(), 39, 29)));
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_TRUE(Doc->Modified());
  EXPECT_GE(Frames->History.load(), 1);
  ASSERT_EQ(Doc->Events()->Count(), 1);
}

TEST_F(PaintBucketToolTest, ContentDecidesTheColourNotTheActiveColour) {
  Colors->FForeground = TColorRGB8{0, 255, 0};
  Colors->FBackground = Red;
  // The fill colour follows the content setting, so the background red wins over the green
  // foreground.
  Tool->SetContent(TPaintBucketToolContent::BackgroundColor);
  Click(2, 2);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  EXPECT_TRUE(IsRed(At(Layer(), 2, 2)));
  Tool->SetContent(TPaintBucketToolContent::Gradient);
  // GetPaint reads the colour and gradient services at the moment it is called.
  const TPaintBucketToolPaint paint = Tool->GetPaint();
  EXPECT_EQ(paint.Source, TPaintBucketToolSource::Gradient);
  EXPECT_EQ(paint.StartColor.G, 255) << "a gradient runs from the foreground colour";
  EXPECT_EQ(paint.StopColor.R, 255);
  EXPECT_EQ(paint.Gradient, TFakeGradientLibrary::FGradientId);
}

TEST_F(PaintBucketToolTest, ThrowingFillLeavesTheInterfaceUnblocked) {
  // A tool built with the raising check replaces the fixture's tool.
  Tool = MakeTool(std::make_shared<TThrowingCheck>());
  Click(2, 2);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([&] { return !AnyBlocked(); }));
  EXPECT_EQ(Window->AntsPaused, 0);
  // The raise is reported once, and the press's block and paused ants are still undone.
  EXPECT_EQ(Errors->FErrors.Lines(), std::vector<std::string>{"ExecuteCommand"});
}

TEST_F(PaintBucketToolTest, RefusedClickAndRightClick) {
  Click(2, 2);  // fine
  ASSERT_TRUE(WaitIdle());
  Doc->Layer()->NewGroup("Group", TLayerColor::Default(), true, -1);
  TCustomCursor cursor{};
  Tool->MouseCursor(Window->ID(), Mouse(B::mbLeft, 1, 1), cursor);
  // Over a group layer the cursor shows that a fill is refused.
  EXPECT_EQ(cursor, TCustomCursor::No);
  const int32_t entries = Doc->History()->EntryCount();
  // A refused click is settled during MouseDown and MouseUp, so no waiting is needed before the
  // checks below.
  Click(3, 3);
  EXPECT_FALSE(AnyBlocked()) << "a refused fill gives the interface back at once";
  EXPECT_EQ(Doc->History()->EntryCount(), entries);
  auto popups = Watch<TToolsShowPopupMessage>();
  // A right click only shows one popup message and blocks nothing.
  Tool->MouseDown(Window->ID(), Mouse(B::mbRight, 3, 3));
  Tool->MouseUp(Window->ID(), Mouse(B::mbRight, 3, 3));
  EXPECT_EQ(popups->size(), 1u);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(PaintBucketToolTest, RecordedFillReplaysTheSamePixels) {
  for (int32_t y = 0; y < 30; ++y) Put(Layer(), 20, y, Black);
  Colors->FForeground = Red;
  Tool->SetTolerance(12);
  Tool->SetContiguous(true);
  Click(3, 3);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Doc->Events()->Count(), 1);
  // The recorded item keeps the tolerance and the press position.
  auto* item = dynamic_cast<TPaintBucketToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FTolerance, 12);
  EXPECT_EQ(TEventsPointHelper::ToPoint(item->FPos), (TPoint{3, 3}));

  Replayed = NewCanvas(40, 30);
  for (int32_t y = 0; y < 30; ++y) Put(Replayed->Layer()->Active(), 20, y, Black);
  // The executor fills the active document, which the test expects to be this newly opened replay
  // canvas.
  auto replayWindow = OpenWindow(Replayed.get(), false);
  TPaintBucketToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames, Gradients);
  EXPECT_TRUE(executor.GetOptions().Contains(TEventsExecutorOption::ReleaseItemAfterExecute));
  ASSERT_TRUE(executor.CanExecute(item));
  EXPECT_TRUE(executor.Execute(item));
  EXPECT_EQ(Picture(Replayed->Layer()->Active()), Picture(Layer()));
  // The replay records its own events item in the replay document.
  EXPECT_EQ(Replayed->Events()->Count(), 1);
  // Into a document without the recorded layer: refused inside, still True.
  item->FLayerIndex = 7;
  EXPECT_TRUE(executor.Execute(item));
  // With no document open, Execute answers false.
  Documents->CloseAll();
  EXPECT_FALSE(executor.Execute(item));
}

TEST_F(PaintBucketToolTest, SessionAndReset) {
  // The content is read from lower case, 300 does not fit the byte tolerance, and "False" turns
  // Contiguous off.
  TSessionValues values{{"PaintBucket.Content", "gradient"},
                        {"PaintBucket.Tolerance", "300"},
                        {"PaintBucket.Opacity", "40"},
                        {"PaintBucket.Contiguous", "False"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetContent(), TPaintBucketToolContent::Gradient);
  // The out-of-range tolerance leaves the default of 0.
  EXPECT_EQ(Tool->GetTolerance(), 0);
  EXPECT_EQ(Tool->GetOpacity(), 40);
  EXPECT_FALSE(Tool->GetContiguous());
  Tool->SetContiguous(true);
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["PaintBucket.Content"], "Gradient");
  // True is saved as "-1".
  EXPECT_EQ(saved["PaintBucket.Contiguous"], "-1");
  EXPECT_EQ(saved["PaintBucket.Opacity"], "40");
  Tool->Reset();
  EXPECT_EQ(Tool->GetContent(), TPaintBucketToolContent::ForegroundColor);
  EXPECT_EQ(Tool->GetOpacity(), 100);
  // Loading from a null pointer answers false.
  EXPECT_FALSE(Tool->LoadSession(nullptr));
}

}  // namespace
}  // namespace velvorin::tool_testing
