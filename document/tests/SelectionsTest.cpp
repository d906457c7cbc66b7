/*
 * Tests of the document's list of stored selections: how Add sizes and names items, how the active
 * index follows adds and deletes, and how restored items keep their IDs without touching the
 * counters. List is taken in SetUp from a fresh document.
 */
#include "document/Selections.h"

#include <gtest/gtest.h>

#include "document/tests/DocumentTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class SelectionsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Doc = NewDocument();
    List = Doc->Selections();
  }
  TSelections* List = nullptr;
};

TEST_F(SelectionsTest, EmptyLocationGivesAnUnnamedItemThatStillCounts) {
  // A zero-width rectangle drops the name and leaves the mask empty, yet the item still becomes
  // active and is counted.
  TSelectionItem* item = List->Add("Named", TRect{5, 5, 5, 20});
  EXPECT_EQ(item->Name(), "");
  EXPECT_TRUE(item->Mask()->Empty());
  EXPECT_EQ(List->ActiveIndex(), 0);
  EXPECT_EQ(List->NewCount(), 1);
  EXPECT_EQ(Doc->Statistics()->SelectionCount(), 1);
}

TEST_F(SelectionsTest, MasksFollowTheDocumentDepthAndReadUnselected) {
  TSelectionItem* item = List->Add("A", TRect{10, 10, 30, 20});
  EXPECT_EQ(item->Mask()->ColorFormat(), F::Gray8);
  EXPECT_EQ(item->Mask()->Width(), 20);
  // Preset to 7 so the read is seen to write 0: a new mask reads as unselected.
  uint8_t v = 7;
  TTesselBitmapHelper::GetPixel(*item->Mask(), 3, 3, &v);
  EXPECT_EQ(v, 0);
  auto deep = NewDocument(50, 50, TTesselColorMode::RGB16);
  EXPECT_EQ(deep->Selections()->Add("B", TRect{0, 0, 4, 4})->Mask()->ColorFormat(), F::Gray16);
}

TEST_F(SelectionsTest, AddWithAMaskSharesItsTiles) {
  TTesselBitmap mask;
  mask.SetSize(64, 64, F::Gray8);
  TTesselBitmapHelper::Clear(mask, uint8_t(200));
  TSelectionItem* item = List->Add("M", &mask, TRect{1, 2, 65, 66});
  // The item holds the same tile object as the source mask, not a copy of it.
  EXPECT_EQ(item->Mask()->TileManager()->GetTile(0, 0), mask.TileManager()->GetTile(0, 0));
  EXPECT_EQ(item->Location(), (TRect{1, 2, 65, 66}));
}

TEST_F(SelectionsTest, ActiveIndexAfterAddsAndDeletes) {
  TSelectionItem* first = List->Add();
  TSelectionItem* second = List->Add();
  List->Add();
  // Each new item becomes the active one.
  EXPECT_EQ(List->ActiveIndex(), 2);
  ASSERT_TRUE(List->Delete(0));
  // Deleting an item below the active one shifts the active index down.
  EXPECT_EQ(List->ActiveIndex(), 1);
  EXPECT_FALSE(List->Delete(5));
  // SetActiveIndex clamps into 0 .. Count - 1, so 7 gives 1 and -3 gives 0.
  List->SetActiveIndex(7);
  EXPECT_EQ(List->ActiveIndex(), 1);
  List->SetActiveIndex(-3);
  EXPECT_EQ(List->ActiveIndex(), 0);
  EXPECT_EQ(List->Active(), second);
  EXPECT_EQ(List->IndexOf(first), -1);
  List->Delete(1);
  List->Delete(0);
  EXPECT_EQ(List->Count(), 0);
  // With no items left the index is -1 and Active is null.
  EXPECT_EQ(List->ActiveIndex(), -1);
  EXPECT_EQ(List->Active(), nullptr);
}

TEST_F(SelectionsTest, RestoredItemsKeepTheirIDAndAreNotCounted) {
  List->Add();
  const int32_t count = Doc->Statistics()->SelectionCount();
  // Add with an ID and a position: 99 is beyond the end, so the item goes last, and the active
  // index, the new-item count and the statistics stay unchanged.
  TSelectionItem* back = List->Add(1234, 99);
  EXPECT_EQ(List->Get(1), back);
  EXPECT_EQ(back->ID(), 1234);
  EXPECT_EQ(List->GetByID(1234), back);
  EXPECT_EQ(List->ActiveIndex(), 0);
  EXPECT_EQ(List->NewCount(), 1);
  EXPECT_EQ(Doc->Statistics()->SelectionCount(), count);
  // A negative position puts the item first.
  TSelectionItem* front = List->Add(77, -4);
  EXPECT_EQ(List->Get(0), front);
  // Later new IDs skip the restored 1234 and exceed the ID of the earlier new item.
  const int32_t next = List->Add()->ID();
  EXPECT_NE(next, 1234);
  EXPECT_GT(next, List->Get(1)->ID());
}

}  // namespace
}  // namespace velvorin
