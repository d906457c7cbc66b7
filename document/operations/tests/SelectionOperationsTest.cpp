/*
 * Tests the document's selection operations: selecting a layer's alpha, inverting, saving the
 * active selection into the saved selections, and loading a saved selection back, each with a
 * combining mode. Each operation object is built on a document and returns false when it refuses.
 * The tests check that return and also what is left in the document's selection or saved list. The
 * fixture's helpers read mask values in document coordinates by shifting into the mask by its
 * rounded location. In these tests a full value is 255 in Gray8 masks and 32768 in Gray16 masks.
 */
#include <gtest/gtest.h>

#include "document/operations/Inverter.h"
#include "document/operations/Loader.h"
#include "document/operations/Saver.h"
#include "document/operations/Selector.h"
#include "document/operations/tests/OperationsTestSupport.h"
#include "tessel/BitmapHelper.h"
#include "tessel/SelectionMask.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;
using M = TTesselSelectionAddMode;

class SelectionOperationsTest : public SelectionDocumentTest {
 protected:
  // The selection value at a document pixel (0 outside the mask).
  static uint16_t Selected(TDocumentData& D, int32_t X, int32_t Y) {
    // The selection's location is a float rectangle, so it is rounded before the point is made
    // relative to the mask; points outside it give 0 instead of reading past the mask.
    TSelectionAccess& s = *D.Selection();
    if (!s.IsPresent()) return 0;
    const TRect r = RoundedRect(s.Location());
    if (X < r.Left || Y < r.Top || X >= r.Right || Y >= r.Bottom) return 0;
    return MaskValue(*s.Mask(), X - r.Left, Y - r.Top);
  }
  uint16_t Selected(int32_t X, int32_t Y) { return Selected(*Doc, X, Y); }
  static uint16_t MaskValue(TTesselBitmap& Mask, int32_t X, int32_t Y) {
    // Masks here are Gray8 or Gray16; any format other than Gray8 is read as 16-bit words.
    if (Mask.ColorFormat() == F::Gray8) return PixelAt<uint8_t>(Mask, X, Y);
    return PixelAt<uint16_t>(Mask, X, Y);
  }
  // A saved selection of D over R with R's inner part Inner selected.
  static TSelectionItem* Saved(TDocumentData& D, const TRect& R, const TRect& Inner) {
    // The mask of a new item covers R, so Inner is shifted by R's origin: R {20, 20, 80, 80} with
    // Inner {30, 30, 40, 40} fills mask pixels 10 to 20 in each direction.
    TSelectionItem* item = D.Selections()->Add("Saved", R);
    TTesselBitmap& mask = *item->Mask();
    if (mask.ColorFormat() == F::Gray8)
      TTesselBitmapHelper::FillRectGray8(mask, Inner.Left - R.Left, Inner.Top - R.Top, Inner.Right - R.Left,
                                         Inner.Bottom - R.Top, 255);
    else
      TTesselBitmapHelper::FillRectGray16(mask, Inner.Left - R.Left, Inner.Top - R.Top, Inner.Right - R.Left,
                                          Inner.Bottom - R.Top, 32768);
    return item;
  }
};

// ---- select the alpha of a layer ----

TEST_F(SelectionOperationsTest, SelectAlphaRefusesLayersWithoutAlphaAndKeepsTheSelection) {
  // A background has no alpha and a group has no pixels; 99 and -1 are indices of no layer.
  ASSERT_TRUE(Doc->Layer()->NewBackground("B", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
  ASSERT_TRUE(Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1));
  const int32_t group = Doc->Layer()->ActiveIndex();
  Select(TRect{5, 6, 50, 60});
  TSelectionSelector selector(Doc.get());
  // Every refusal must leave the earlier selection's rectangle as it was.
  for (int32_t index : {0, group, 99, -1}) {
    EXPECT_FALSE(selector.SelectAlpha(index)) << index;
    EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{5, 6, 50, 60})) << index;
  }
}

TEST_F(SelectionOperationsTest, SelectAlphaOfATransparentLayerLeavesNoSelection) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 40, 40);
  Select(TRect{5, 6, 50, 60});
  TSelectionSelector selector(Doc.get());
  // A fully transparent layer is accepted, but the resulting selection is empty and so is removed.
  EXPECT_TRUE(selector.SelectAlpha(IndexOf(layer)));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(SelectionOperationsTest, SelectAlphaCopiesAlphaAtTheRoundedLayerPlace) {
  // Alpha is (X + Y) % 256, so layer pixel (0, 0) is the only pixel in the first row and column
  // with alpha 0.
  TPixelLayer* layer = AddPainted("L", 0, 0, 150, 140, [](int X, int Y) { return Solid(1, 2, 3, uint8_t((X + Y) % 256)); });
  layer->SetLocation(TFloatRect{10.5f, 3.5f, 160.5f, 143.5f});
  TSelectionSelector selector(Doc.get());
  ASSERT_TRUE(selector.SelectAlpha(IndexOf(layer)));
  // Pixel (0, 0) has alpha 0: the trimmed mask starts one pixel further.
  const TRect r = RoundedRect(Doc->Selection()->Location());
  // The expected rectangle keeps the layer's 150 x 140 size at (10, 4).
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Top, 4);
  EXPECT_EQ(r.Right, 160);
  EXPECT_EQ(r.Bottom, 144);
  // Sampled columns start at 1, so the zero-alpha pixel (0, 0) is not checked.
  for (int y : {0, 1, 77, 139})
    for (int x : {1, 64, 128, 149}) EXPECT_EQ(Selected(10 + x, 4 + y), (x + y) % 256) << x << ", " << y;
}

TEST_F(SelectionOperationsTest, SelectAlphaKeepsSixteenBitAlphaValues) {
  // An RGB16 document gives the layer RGBA16 pixels, so the alpha, and with it the mask, is
  // 16-bit.
  Doc = NewDocument(100, 100, TTesselColorMode::RGB16);
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 60, 30);
  ASSERT_EQ(layer->Pixel()->ColorFormat(), F::RGBA16);
  // Alpha is X * 500 + 1, which is never 0 and at most 29501, so nothing is trimmed and every
  // value fits in 16 bits.
  Paint<TColorRGBA16>(*layer->Pixel(), [](int X, int) { return TColorRGBA16{0, 0, 0, uint16_t(X * 500 + 1)}; });
  TSelectionSelector selector(Doc.get());
  ASSERT_TRUE(selector.SelectAlpha(IndexOf(layer)));
  EXPECT_EQ(Doc->Selection()->Mask()->ColorFormat(), F::Gray16);
  EXPECT_EQ(Selected(0, 0), 1);
  // 29501 is read back unchanged: 16-bit alpha is copied as it is, not scaled to 8 bits.
  EXPECT_EQ(Selected(59, 29), 59 * 500 + 1);
}

// ---- invert ----

TEST_F(SelectionOperationsTest, InvertWithoutSelectionDoesNothing) {
  TSelectionInverter inverter(Doc.get());
  EXPECT_FALSE(inverter.Invert());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(SelectionOperationsTest, InvertOfEverythingLeavesNoSelection) {
  // The selection covers the whole 200 x 100 document, so its inverse is empty: Invert still
  // reports success but removes the selection.
  Select(TRect{0, 0, 200, 100});
  TSelectionInverter inverter(Doc.get());
  EXPECT_TRUE(inverter.Invert());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

struct TInvertCase {
  TRect Selection;
  TPoint Inside, Outside;  // selected before, and not
};

// A selection of the document's size moved off its origin is inverted where it is.
TEST_F(SelectionOperationsTest, InvertSelectsExactlyWhatWasNotSelected) {
  // The second and third cases are the document's size but shifted, with parts hanging past its
  // edges; each Outside point lies in the document but off the moved rectangle.
  const TInvertCase cases[] = {
      {TRect{20, 20, 60, 60}, TPoint{30, 30}, TPoint{10, 10}},
      {TRect{10, 10, 210, 110}, TPoint{15, 15}, TPoint{5, 50}},
      {TRect{-30, 0, 170, 100}, TPoint{0, 0}, TPoint{180, 50}},
  };
  for (const TInvertCase& c : cases) {
    // Each case starts from a fresh selection, so earlier inversions do not carry over.
    Select(c.Selection);
    TSelectionInverter inverter(Doc.get());
    ASSERT_TRUE(inverter.Invert());
    EXPECT_EQ(Selected(c.Inside.X, c.Inside.Y), 0) << c.Selection.Left;
    EXPECT_EQ(Selected(c.Outside.X, c.Outside.Y), 255) << c.Selection.Left;
    for (int y = 0; y < 100; y += 9)
      for (int x = 0; x < 200; x += 7) {
        // Grid steps of 7 and 9 sample the whole 200 x 100 document; a pixel must be 255 exactly
        // when it was outside the original rectangle.
        const bool was = x >= c.Selection.Left && x < c.Selection.Right && y >= c.Selection.Top && y < c.Selection.Bottom;
        ASSERT_EQ(Selected(x, y), was ? 0 : 255) << c.Selection.Left << ": " << x << ", " << y;
      }
  }
}

// ---- save ----

TEST_F(SelectionOperationsTest, SaveToANewSavedSelection) {
  Select(TRect{5, 6, 50, 60});
  TSelectionSaver saver(Doc.get());
  // Index -1 asks for a new item, which becomes the active one.
  ASSERT_TRUE(saver.SaveTo(Doc.get(), -1, "Mine", M::Add));
  ASSERT_EQ(Doc->Selections()->Count(), 1);
  TSelectionItem* item = Doc->Selections()->Active();
  EXPECT_EQ(item->Name(), "Mine");
  EXPECT_EQ(item->Location(), (TRect{5, 6, 50, 60}));
  EXPECT_EQ(MaskValue(*item->Mask(), 0, 0), 255);
  // A null target document is refused.
  EXPECT_FALSE(saver.SaveTo(nullptr, -1, "X", M::Normal));
}

TEST_F(SelectionOperationsTest, SaveWithoutSelectionIsRefused) {
  TSelectionSaver saver(Doc.get());
  EXPECT_FALSE(saver.SaveTo(Doc.get(), -1, "Mine", M::Normal));
  // With no selection nothing is added to the saved list.
  EXPECT_EQ(Doc->Selections()->Count(), 0);
}

struct TSaveCase {
  M Mode;
  TRect Location;       // the item's rectangle afterwards
  uint16_t Old, New;  // values at (12, 12), only the old, and (70, 70), only the new
};

TEST_F(SelectionOperationsTest, SaveIntoAnExistingSavedSelectionCombines) {
  // The two rectangles do not overlap. Normal replaces the item with the new one, so it gets the
  // new rectangle; the other modes grow it to cover both. Subtract therefore keeps only the old
  // pixels, and Cut keeps none.
  const TSaveCase cases[] = {
      {M::Normal, TRect{60, 60, 90, 90}, 0, 255},
      {M::Add, TRect{10, 10, 90, 90}, 255, 255},
      {M::Subtract, TRect{10, 10, 90, 90}, 255, 0},
      {M::Cut, TRect{10, 10, 90, 90}, 0, 0},
  };
  for (const TSaveCase& c : cases) {
    // A fresh document for each case keeps the modes from building on one another.
    Doc = NewDocument(200, 100);
    TSelectionItem* item = Saved(*Doc, TRect{10, 10, 40, 40}, TRect{10, 10, 40, 40});
    Select(TRect{60, 60, 90, 90});
    TSelectionSaver saver(Doc.get());
    // Index 0 names the existing item, which is combined in place; the count stays 1.
    ASSERT_TRUE(saver.SaveTo(Doc.get(), 0, "Ignored", c.Mode));
    EXPECT_EQ(Doc->Selections()->Count(), 1);
    EXPECT_EQ(item->Location(), c.Location) << int(c.Mode);
    // Converts document coordinates into the item's mask through its current rectangle.
    auto at = [&](int X, int Y) {
      const TRect& r = item->Location();
      return MaskValue(*item->Mask(), X - r.Left, Y - r.Top);
    };
    // After Normal the item no longer covers (12, 12), so that point is not read.
    if (c.Mode != M::Normal) EXPECT_EQ(at(12, 12), c.Old) << int(c.Mode);
    EXPECT_EQ(at(70, 70), c.New) << int(c.Mode);
  }
}

TEST_F(SelectionOperationsTest, SavingFromSixteenBitsIntoAnEightBitDocumentGivesGray8) {
  auto deep = NewDocument(200, 100, TTesselColorMode::RGB16);
  Select(*deep, TRect{0, 0, 20, 20});
  ASSERT_EQ(deep->Selection()->Mask()->ColorFormat(), F::Gray16);
  TSelectionSaver saver(deep.get());
  // The saved mask takes the target document's depth: the full 16-bit value becomes 255 in Gray8,
  // and the source selection keeps Gray16.
  ASSERT_TRUE(saver.SaveTo(Doc.get(), -1, "From deep", M::Normal));
  TTesselBitmap& mask = *Doc->Selections()->Active()->Mask();
  EXPECT_EQ(mask.ColorFormat(), F::Gray8);
  EXPECT_EQ(MaskValue(mask, 5, 5), 255);
  EXPECT_EQ(deep->Selection()->Mask()->ColorFormat(), F::Gray16);
}

// ---- load ----

TEST_F(SelectionOperationsTest, LoadInvertedLeftHalfSelectsExactlyTheRightHalf) {
  Saved(*Doc, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100});
  TSelectionLoader loader(Doc.get());
  // The item fully selects the left half of the 200 x 100 document, so inverting it on load leaves
  // exactly the right half.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Normal, true));
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{100, 0, 200, 100}));
  EXPECT_EQ(Selected(99, 50), 0);
  EXPECT_EQ(Selected(100, 50), 255);
  EXPECT_EQ(Selected(199, 99), 255);
}

TEST_F(SelectionOperationsTest, LoadInvertedFromADocumentSizedItemElsewhere) {
  // The item is shifted by (10, 10), so inverting it selects the strips at the top and left edges
  // and clears the overlap.
  Saved(*Doc, TRect{10, 10, 210, 110}, TRect{10, 10, 210, 110});
  TSelectionLoader loader(Doc.get());
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Normal, true));
  EXPECT_EQ(Selected(5, 50), 255);
  EXPECT_EQ(Selected(50, 5), 255);
  EXPECT_EQ(Selected(50, 50), 0);
}

TEST_F(SelectionOperationsTest, LoadNormalReplacesAtTheStoredRectangleUntrimmed) {
  Select(TRect{0, 0, 10, 10});
  Saved(*Doc, TRect{20, 20, 80, 80}, TRect{30, 30, 40, 40});
  TSelectionLoader loader(Doc.get());
  // Normal keeps the item's whole rectangle even though only {30, 30, 40, 40} is set, and drops
  // the earlier selection.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Normal, false));
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{20, 20, 80, 80}));
  EXPECT_EQ(Selected(5, 5), 0);
  EXPECT_EQ(Selected(35, 35), 255);
}

TEST_F(SelectionOperationsTest, LoadCombiningTrimsTheResult) {
  Select(TRect{0, 0, 10, 10});
  Saved(*Doc, TRect{20, 20, 80, 80}, TRect{30, 30, 40, 40});
  TSelectionLoader loader(Doc.get());
  // Add unites both and trims to the set pixels: {0, 0, 10, 10} and {30, 30, 40, 40} give {0, 0,
  // 40, 40}, and (20, 20), unset in the item, stays 0.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Add, false));
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{0, 0, 40, 40}));
  EXPECT_EQ(Selected(5, 5), 255);
  EXPECT_EQ(Selected(35, 35), 255);
  EXPECT_EQ(Selected(20, 20), 0);
}

TEST_F(SelectionOperationsTest, LoadInvertedEverythingLeavesNoSelection) {
  // The item covers the whole document, so its inverse is empty.
  Saved(*Doc, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100});
  Select(TRect{0, 0, 10, 10});
  TSelectionLoader loader(Doc.get());
  // Adding an empty mask still succeeds and keeps the existing selection.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Add, true));
  EXPECT_EQ(Selected(5, 5), 255);
  // Replacing with the empty inverse succeeds and removes the selection.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Normal, true));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(SelectionOperationsTest, LoadRefusesMissingAndEmptyItems) {
  TSelectionLoader loader(Doc.get());
  // A null source, an index with no item, and an item added without a rectangle are all refused,
  // and no selection is created.
  EXPECT_FALSE(loader.LoadFrom(nullptr, 0, M::Normal, false));
  EXPECT_FALSE(loader.LoadFrom(Doc.get(), 0, M::Normal, false));
  Doc->Selections()->Add();
  EXPECT_FALSE(loader.LoadFrom(Doc.get(), 0, M::Normal, false));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(SelectionOperationsTest, LoadingAnEightBitItemIntoASixteenBitDocumentConvertsIt) {
  Saved(*Doc, TRect{0, 0, 50, 50}, TRect{0, 0, 50, 50});
  auto deep = NewDocument(200, 100, TTesselColorMode::RGB16);
  TSelectionLoader loader(deep.get());
  // A Gray8 item loaded into an RGB16 document becomes Gray16, with 255 mapped to 32768; the
  // stored item stays Gray8.
  ASSERT_TRUE(loader.LoadFrom(Doc.get(), 0, M::Normal, false));
  EXPECT_EQ(deep->Selection()->Mask()->ColorFormat(), F::Gray16);
  EXPECT_EQ(Selected(*deep, 10, 10), 32768);
  EXPECT_EQ(Doc->Selections()->Get(0)->Mask()->ColorFormat(), F::Gray8);
}

}  // namespace
}  // namespace velvorin
