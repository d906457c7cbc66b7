/*
 * Checks TTesselSelection and the free mask routines ResizeMaskBitmap, TrimMaskBitmap,
 * InvertMaskBitmap and AddMaskBitmap. The fixture builds a selection whose mask has a given size,
 * place, depth and constant value, and counts OnMaskChanged calls from zero after that setup. A
 * separate Data bitmap serves as input to AddMask. Location is a TFloatRect in document space, and
 * mask pixel (x, y) lies at its top-left plus (x, y). A full mask value is 255 for Gray8 and 32768
 * for Gray16.
 */
#include "tessel/Selection.h"

#include <gtest/gtest.h>

#include "tessel/Document.h"
#include "tessel/EngineNames.h"
#include "tessel/SelectionMask.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;
using Mode = TTesselSelectionAddMode;

class SelectionTest : public EngineTest {
 protected:
  // The selection and the data bitmap are released before the base fixture's own teardown runs.
  void TearDown() override {
    Selection.reset();
    Data.Delete();
    EngineTest::TearDown();
  }
  TTesselBitmap& Mask() { return *Selection->Mask(); }
  // A selection mask of w x h at (left, top) holding value everywhere.
  void MakeSelection(int W, int H, int Left, int Top, uint16_t Value, F Format = F::Gray8) {
    // A Gray16 mask needs the RGB16 Document16. Without a document the selection makes a Gray8
    // mask.
    Selection = std::make_unique<TTesselSelection>(Format == F::Gray16 ? &Document16 : nullptr);
    Selection->SetOnMaskChanged([this] { ++Changes; });
    // CreateMask takes Top before Left, the reverse of this helper's own parameters.
    Selection->CreateMask(W, H, Top, Left);
    Fill(Mask(), Value);
    // Reset after the fill, so each test counts only the changes it causes itself.
    Changes = 0;
  }
  static void Fill(TTesselBitmap& B, uint16_t Value) {
    if (B.ColorFormat() == F::Gray8)
      TTesselBitmapHelper::FillRectGray8(B, 0, 0, B.Width(), B.Height(), uint8_t(Value));
    else
      TTesselBitmapHelper::FillRectGray16(B, 0, 0, B.Width(), B.Height(), Value);
  }
  uint16_t Value(TTesselBitmap& B, int X, int Y) {
    return B.ColorFormat() == F::Gray8 ? PixelAt<uint8_t>(B, X, Y) : PixelAt<uint16_t>(B, X, Y);
  }
  void MakeData(int W, int H, uint16_t Value, F Format = F::Gray8) {
    Data.SetSize(W, H, Format);
    Fill(Data, Value);
  }

  // A 10×10 RGB16 document whose selection makes Gray16 masks.
  TTesselDocument Document16{nullptr, 10, 10, 72, TTesselColorMode::RGB16};
  std::unique_ptr<TTesselSelection> Selection;
  TTesselBitmap Data;
  int Changes = 0;
};

TEST_F(SelectionTest, MaskDepthFollowsTheDocument) {
  TTesselSelection none;
  // A selection without a document defaults to Gray8 and has no mask.
  EXPECT_EQ(none.ColorFormat(), F::Gray8);
  EXPECT_FALSE(none.Valid());
  TTesselDocument doc8(nullptr, 10, 10, 72, TTesselColorMode::RGB8);
  EXPECT_EQ(doc8.Selection()->ColorFormat(), F::Gray8);
  EXPECT_EQ(Document16.Selection()->ColorFormat(), F::Gray16);
  Document16.Selection()->CreateMask(5, 6);
  EXPECT_TRUE(Document16.Selection()->Valid());
  EXPECT_EQ(Document16.Selection()->Mask()->ColorFormat(), F::Gray16);
  EXPECT_EQ(Document16.Selection()->Location(), (TFloatRect{0, 0, 5, 6}));
  // The mask was created but nothing was written into it, so its maximum is 0.
  EXPECT_EQ(Document16.Selection()->MaxMaskValue(), 0);  // never written
  Document16.Selection()->ReleaseMask();
}

TEST_F(SelectionTest, CreateMaskOfTheSameSizeKeepsValuesAndMoves) {
  MakeSelection(70, 20, 0, 0, 77);
  // Same 70×20 size at Top 5, Left 9: the values stay, only Location moves to (9, 5)–(79, 25), and
  // one change is reported.
  Selection->CreateMask(70, 20, 5, 9);
  EXPECT_EQ(Selection->Location(), (TFloatRect{9, 5, 79, 25}));
  EXPECT_EQ(Value(Mask(), 69, 19), 77);
  EXPECT_EQ(Changes, 1);
  // A different width (71) makes a fresh mask, so the old 77s are gone and the maximum is 0.
  Selection->CreateMask(71, 20, 5, 9);
  EXPECT_EQ(Value(Mask(), 69, 19), 0);
  EXPECT_EQ(Selection->MaxMaskValue(), 0);
}

TEST_F(SelectionTest, ReleaseMaskEmptiesAndReports) {
  MakeSelection(10, 10, 3, 3, 1);
  Selection->ReleaseMask();
  EXPECT_FALSE(Selection->Valid());
  // Releasing the mask empties Location, reports one change and leaves UpdateCount at 0.
  EXPECT_EQ(Selection->Location(), TFloatRect{});
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Selection->UpdateCount(), 0);
}

TEST_F(SelectionTest, ResizeToTheSameRoundedSizeAndPlaceChangesNothing) {
  MakeSelection(10, 10, 3, 3, 50);
  // 3.2 and 13.4 round to 3 and 13, the rect the mask already has, so nothing is moved or cleared.
  Selection->ResizeMask(TFloatRect{3.2f, 3, 13.4f, 13});
  EXPECT_EQ(Selection->Location(), (TFloatRect{3, 3, 13, 13}));
  EXPECT_EQ(Value(Mask(), 0, 0), 50);
}

// Only the origin differs: the values keep their document positions, the area they
// leave reads 0.
TEST_F(SelectionTest, ResizeToTheSameSizeElsewhereMovesTheValues) {
  // Runs in both depths because 8- and 16-bit masks store their values differently.
  for (F format : {F::Gray8, F::Gray16}) {
    MakeSelection(10, 10, 3, 3, 50, format);
    Selection->ResizeMask(TFloatRect{5, 1, 15, 11});
    EXPECT_EQ(Selection->Location(), (TFloatRect{5, 1, 15, 11}));
    EXPECT_EQ(Value(Mask(), 0, 2), 50);  // document (5, 3)
    EXPECT_EQ(Value(Mask(), 7, 9), 50);  // document (12, 10)
    EXPECT_EQ(Value(Mask(), 8, 2), 0);  // document (13, 3): never selected
    EXPECT_EQ(Value(Mask(), 0, 1), 0);  // document (5, 2)
  }
}

TEST_F(SelectionTest, ResizeKeepsValuesAtTheirDocumentPosition) {
  for (F format : {F::Gray8, F::Gray16}) {
    // The old mask covers document (10, 10)–(80, 20). The new rect starts at (0, 5), so old pixels
    // appear shifted by (10, 5). Mask (10, 5) is document (10, 10) and mask (79, 14) is document
    // (79, 19), both set. The checks at (9, 5), (80, 14) and (10, 15) are the document pixels just
    // left, right and below, all 0.
    MakeSelection(70, 10, 10, 10, format == F::Gray8 ? 200 : 30000, format);
    Selection->ResizeMask(TFloatRect{0, 5, 130, 25});
    EXPECT_EQ(Selection->Location(), (TFloatRect{0, 5, 130, 25}));
    EXPECT_EQ(Mask().Width(), 130);
    EXPECT_EQ(Value(Mask(), 10, 5), format == F::Gray8 ? 200 : 30000);
    EXPECT_EQ(Value(Mask(), 79, 14), format == F::Gray8 ? 200 : 30000);
    EXPECT_EQ(Value(Mask(), 9, 5), 0);
    EXPECT_EQ(Value(Mask(), 80, 14), 0);
    EXPECT_EQ(Value(Mask(), 10, 15), 0);
  }
}

TEST_F(SelectionTest, ResizeWithClearStartsFromZero) {
  MakeSelection(20, 20, 0, 0, 9);
  TTesselBitmap& mask = Mask();
  // The old (0, 0)–(20, 20) values land 10 pixels in from the new (-10, -10) corner. Mask (0, 0)
  // lies outside them and reads 0.
  const TFloatRect r = ResizeMaskBitmap(mask, Selection->Location(), TFloatRect{-10, -10, 30, 30}, true);
  EXPECT_EQ(r, (TFloatRect{-10, -10, 30, 30}));
  EXPECT_EQ(Value(mask, 0, 0), 0);
  EXPECT_EQ(Value(mask, 10, 10), 9);
  // Shrinking clips away what lies outside.
  const TFloatRect s = ResizeMaskBitmap(mask, r, TFloatRect{5, 5, 10, 10}, false);
  EXPECT_EQ(s, (TFloatRect{5, 5, 10, 10}));
  EXPECT_EQ(Value(mask, 0, 0), 9);
  EXPECT_EQ(Value(mask, 4, 4), 9);
}

TEST_F(SelectionTest, TrimMaskToTheSetValues) {
  // The mask covers document (10, 20)–(210, 120). The fills cover document x 80–150 at y 50, and
  // the pixel column x 110 for y 110–115. Their bounding box is (80, 50)–(150, 115). After
  // trimming, mask (30, 60) is document (110, 110).
  MakeSelection(200, 100, 10, 20, 0);
  TTesselBitmapHelper::FillRectGray8(Mask(), 70, 30, 140, 31, 5);
  TTesselBitmapHelper::FillRectGray8(Mask(), 100, 90, 101, 95, 6);
  Selection->TrimMask();
  EXPECT_EQ(Selection->Location(), (TFloatRect{80, 50, 150, 115}));
  EXPECT_EQ(Value(Mask(), 0, 0), 5);
  EXPECT_EQ(Value(Mask(), 30, 60), 6);
  EXPECT_EQ(Value(Mask(), 31, 60), 0);
  // Values on all four edges: nothing to trim.
  Selection->TrimMask();
  EXPECT_EQ(Selection->Location(), (TFloatRect{80, 50, 150, 115}));
}

TEST_F(SelectionTest, TrimOfAnEmptyMaskLeavesNothing) {
  MakeSelection(100, 100, 5, 5, 0, F::Gray16);
  // A mask holding only zeros trims to nothing: the selection becomes invalid with an empty
  // Location, but the mask keeps its Gray16 format.
  Selection->TrimMask();
  EXPECT_FALSE(Selection->Valid());
  EXPECT_EQ(Mask().ColorFormat(), F::Gray16);
  EXPECT_EQ(Selection->Location(), TFloatRect{});
}

TEST_F(SelectionTest, InvertFreshMasks) {
  MakeSelection(70, 3, 0, 0, 0);
  // The size changes from 70×3 to 66×66, so the mask is fresh. Inverting never-written tiles must
  // give the full value, just as if they held 0.
  Selection->CreateMask(66, 66);  // fresh tiles, never written
  Selection->InvertMask();
  EXPECT_EQ(Value(Mask(), 65, 65), 255);
  EXPECT_EQ(Selection->MaxMaskValue(), 255);
  MakeSelection(3, 3, 0, 0, 0, F::Gray16);
  Selection->CreateMask(66, 66);
  Selection->InvertMask();
  EXPECT_EQ(Value(Mask(), 0, 65), 32768);
  EXPECT_EQ(Selection->MaxMaskValue(), 32768);
  // A second invert brings every value back to 0.
  Selection->InvertMask();
  EXPECT_EQ(Selection->MaxMaskValue(), 0);
}

// D is the mask value before, S the data value, and Expected the mask value after AddMask.
struct TCombineCase {
  Mode AddMode;
  uint16_t D, S, Expected;
};

TEST_F(SelectionTest, CombineRulesOfGray8) {
  // With full data, Add gives full, Subtract gives 0 and Cut keeps the mask value. With zero data,
  // Add and Subtract leave the mask as it was and Cut clears it. The half-value cases fix the
  // rounding: Add of 128 onto 0 gives 127, and Cut of 128 by 128 gives 64.
  const TCombineCase cases[] = {
      {Mode::Add, 0, 255, 255},      {Mode::Add, 0, 128, 127},      {Mode::Add, 128, 128, 191},
      {Mode::Add, 255, 17, 255},     {Mode::Add, 90, 0, 90},        {Mode::Subtract, 200, 128, 100},
      {Mode::Subtract, 200, 255, 0}, {Mode::Subtract, 200, 0, 200}, {Mode::Cut, 255, 255, 255},
      {Mode::Cut, 128, 128, 64},     {Mode::Cut, 128, 0, 0},        {Mode::Cut, 0, 77, 0},
  };
  for (const TCombineCase& c : cases) {
    MakeSelection(4, 4, 0, 0, c.D);
    MakeData(4, 4, c.S);
    Selection->AddMask(Data, TRect{0, 0, 4, 4}, c.AddMode);
    EXPECT_EQ(Value(Mask(), 3, 3), c.Expected) << int(c.AddMode) << " d " << c.D << " s " << c.S;
  }
}

TEST_F(SelectionTest, CombineRulesOfGray16) {
  // With full at 32768, 16384 is one half. Add of a half onto a half gives 24576, Subtract of a
  // half from 20000 gives 10000, and Cut of a half by a half gives 8192.
  const TCombineCase cases[] = {
      {Mode::Add, 0, 32768, 32768},      {Mode::Add, 0, 16384, 16384},     {Mode::Add, 16384, 16384, 24576},
      {Mode::Add, 100, 0, 100},          {Mode::Subtract, 20000, 16384, 10000}, {Mode::Subtract, 20000, 32768, 0},
      {Mode::Cut, 32768, 32768, 32768},  {Mode::Cut, 16384, 16384, 8192},  {Mode::Cut, 16384, 0, 0},
  };
  for (const TCombineCase& c : cases) {
    MakeSelection(4, 4, 0, 0, c.D, F::Gray16);
    MakeData(4, 4, c.S, F::Gray16);
    Selection->AddMask(Data, TRect{0, 0, 4, 4}, c.AddMode);
    EXPECT_EQ(Value(Mask(), 0, 0), c.Expected) << int(c.AddMode) << " d " << c.D << " s " << c.S;
  }
}

TEST_F(SelectionTest, CutClearsEverythingOutsideTheData) {
  MakeSelection(100, 100, 0, 0, 255);
  MakeData(10, 10, 255);
  // The data covers only mask (40, 50)–(50, 60). Inside it 255 cut by 255 stays 255, and every
  // mask pixel outside is cleared, including the far corners.
  Selection->AddMask(Data, TRect{40, 50, 50, 60}, Mode::Cut);
  EXPECT_EQ(Selection->MaxMaskValue(), 255);
  EXPECT_EQ(Value(Mask(), 40, 50), 255);
  EXPECT_EQ(Value(Mask(), 49, 59), 255);
  for (auto [x, y] : {std::pair{39, 55}, std::pair{50, 55}, std::pair{45, 49}, std::pair{45, 60}, std::pair{0, 0}, std::pair{99, 99}})
    EXPECT_EQ(Value(Mask(), x, y), 0) << x << "," << y;
}

TEST_F(SelectionTest, AddOnAnEmptySelectionCopiesTheData) {
  Selection = std::make_unique<TTesselSelection>();
  Selection->SetOnMaskChanged([this] { ++Changes; });
  MakeData(30, 20, 99);
  // Without a mask, the data is copied in at the target rect even in Subtract mode, and two
  // changes are reported.
  Selection->AddMask(Data, TRect{5, 6, 35, 26}, Mode::Subtract);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Selection->Location(), (TFloatRect{5, 6, 35, 26}));
  EXPECT_EQ(Value(Mask(), 29, 19), 99);
  // The copy shares tiles: changing the data later leaves the selection alone.
  TTesselBitmapHelper::FillRectGray8(Data, 0, 0, 30, 20, 1);
  EXPECT_EQ(Value(Mask(), 29, 19), 99);
  Changes = 0;
  // Normal mode replaces the selection: Location becomes the new target rect and one change is
  // reported.
  Selection->AddMask(Data, TRect{0, 0, 30, 20}, Mode::Normal);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Selection->Location(), (TFloatRect{0, 0, 30, 20}));
}

TEST_F(SelectionTest, AddBeyondTheMaskGrowsItToTheUnion) {
  MakeSelection(10, 10, 0, 0, 255);
  MakeData(10, 10, 128);
  // The mask (0, 0)–(10, 10) and the target (80, -20)–(90, -10) join to a 90×30 mask from (0,
  // -20).
  Selection->AddMask(Data, TRect{80, -20, 90, -10}, Mode::Add);
  EXPECT_EQ(Selection->Location(), (TFloatRect{0, -20, 90, 10}));
  EXPECT_EQ(Value(Mask(), 0, 20), 255);    // old values at document (0, 0)
  EXPECT_EQ(Value(Mask(), 80, 0), 127);    // d 0, s 128
  EXPECT_EQ(Value(Mask(), 50, 10), 0);     // new area
}

TEST_F(SelectionTest, DataOfTheOtherDepthIsConvertedFirst) {
  MakeSelection(4, 4, 0, 0, 0, F::Gray16);
  MakeData(4, 4, 255, F::Gray8);
  // Gray8 data is scaled to the Gray16 mask before combining, so 255 becomes the full 32768.
  Selection->AddMask(Data, TRect{0, 0, 4, 4}, Mode::Add);
  EXPECT_EQ(Value(Mask(), 1, 1), 32768);
}

TEST_F(SelectionTest, PoolModesGiveTheSameMasks) {
  // The process-wide modes are saved here and put back below, so the other tests keep their
  // settings.
  const TTesselParallelMode resize = ResizeParallelMode, combine = CombineParallelMode;
  std::vector<uint8_t> results[2];
  for (TTesselParallelMode mode : {TTesselParallelMode::SingleThreaded, TTesselParallelMode::MultiThreaded}) {
    ResizeParallelMode = CombineParallelMode = mode;
    MakeSelection(300, 200, 7, 9, 0);
    Paint<uint8_t>(Mask(), [](int X, int Y) { return uint8_t((X * 3 + Y * 5) & 0xFF); });
    Selection->ResizeMask(TFloatRect{-20, 0, 330, 260});
    Data.SetSize(250, 180, F::Gray8);
    Paint<uint8_t>(Data, [](int X, int Y) { return uint8_t((X ^ Y) & 0xFF); });
    Selection->AddMask(Data, TRect{100, 90, 350, 270}, Mode::Add);
    // Each mode writes its own slot, indexed by the enum's integer value.
    results[int(mode)] = ReadAll(Mask());
  }
  ResizeParallelMode = resize, CombineParallelMode = combine;
  EXPECT_EQ(results[0], results[1]);
  // The resize rect (-20, 0)–(330, 260) joined with the target (100, 90)–(350, 270) gives (-20,
  // 0)–(350, 270).
  EXPECT_EQ(Selection->Location(), (TFloatRect{-20, 0, 350, 270}));
}

TEST_F(SelectionTest, MaskRoutinesLeaveOtherFormatsAlone) {
  TTesselBitmap rgb;
  rgb.SetSize(4, 4, F::RGB8);
  const TFloatRect where{1, 2, 5, 6};
  // On an RGB8 bitmap every routine returns the given rect unchanged and leaves the bitmap as it
  // was.
  EXPECT_EQ(ResizeMaskBitmap(rgb, where, TFloatRect{0, 0, 9, 9}, true), where);
  EXPECT_EQ(TrimMaskBitmap(rgb, where), where);
  InvertMaskBitmap(rgb);
  EXPECT_EQ(rgb.Width(), 4);
  MakeSelection(4, 4, 0, 0, 1);
  EXPECT_EQ(AddMaskBitmap(Mask(), rgb, where, TRect{0, 0, 4, 4}, Mode::Add, true), where);
}

}  // namespace
}  // namespace velvorin
