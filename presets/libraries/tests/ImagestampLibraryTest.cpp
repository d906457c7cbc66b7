// Image stamps: the stamp record with its segments goes into the file and out again
// unchanged; only RGBA stamps are accepted.
#include <gtest/gtest.h>

#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

TEST(ImagestampLibraryTest, StampsAreAddedWholeAndOnlyAsRGBA) {
  TOwnUserDataFolder userData;
  auto messenger = std::make_shared<TKeepingMessenger>();
  auto library = std::make_shared<TImagestampLibrary>(std::make_shared<TMemoryResources>(), messenger, nullptr);
  TPaintCoreImagestamp stamp = StampImage(64, 32, 32, 32, 2, 3);
  EXPECT_EQ(library->AddItem(TestId(1), "Leaves", stamp), TestId(1));
  const auto data = library->GetItem(TestId(1))->GetData();
  EXPECT_EQ(data->Stamp.Width, 64);
  EXPECT_EQ(data->SegmentSize.Width, 32);
  EXPECT_EQ(data->SegmentCount, 2);
  EXPECT_EQ(BufferBytes(data->Stamp), BufferBytes(stamp.Stamp));
  FreePaintCoreImagestamp(stamp);

  TPaintCoreImagestamp rgb;
  rgb.SegmentSize = {2, 2};
  rgb.SegmentCount = 1;
  rgb.Stamp = CreateZeroPaintCoreBuffer(2, 2, TTesselColorFormat::RGB8);
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(2), "RGB", rgb)));
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(2), "None", TPaintCoreImagestamp{})));
  FreePaintCoreImagestamp(rgb);

  library->SetActiveItem(TestId(1));
  const auto shared = library->GetActiveItemData(false);
  const auto copy = library->GetActiveItemData(true);
  EXPECT_EQ(library->GetActiveItemData(false)->Stamp.Data, shared->Stamp.Data);
  EXPECT_NE(copy->Stamp.Data, shared->Stamp.Data);
  EXPECT_EQ(BufferBytes(copy->Stamp), BufferBytes(shared->Stamp));

  // Removed from its file: the item keeps no sizes and a later start no longer lists it.
  library->AddItem(TestId(3), "Second", *copy);
  const auto item = library->GetItem(TestId(1));
  library->RemoveItem(TestId(1));
  EXPECT_TRUE(IsPaintCoreImagestampEmpty(*item->GetData()));
  TImagestampLibrary reloaded(std::make_shared<TMemoryResources>(), messenger, nullptr);
  reloaded.LoadPresets(GetUserImagestampsFolder());
  ASSERT_EQ(reloaded.Items().size(), 1u);
  EXPECT_EQ(reloaded.Items()[0]->Id(), TestId(3));
}

}  // namespace
}  // namespace velvorin
