// Presets embedded in recordings: written with their data, read back by id, and
// installed on replay only where missing and only when sizes and data agree.
#include <gtest/gtest.h>

#include "files/events/Factory.h"
#include "presets/libraries/Presets.h"
#include "presets/libraries/PresetId.h"
#include "presets/transfer/PresetEventsItem.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "services/StreamHelper.h"

namespace velvorin::transfer_testing {
namespace {

using testing::BufferBytes;
using testing::GrayImage;
using testing::StampImage;

// Fixture that stores preset items as a recording would and replays them through the executor into
// the libraries.
class PresetEventsTest : public TransferTest {
 protected:
  // Registers the preset item kinds so CreateEventsItem can build them from an id when Recorded
  // reads one back.
  void SetUp() override {
    TransferTest::SetUp();
    RegisterPresetEventsItems();
  }
  // Builds the facade from the current library members on each call, so after
  // MoveToAnotherComputer it sees the new, empty libraries.
  std::shared_ptr<IPresets> Facade() {
    return std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                      CustomShape);
  }
  // The item as a recording stores it, read back into a fresh item of its id.
  static std::unique_ptr<TEventsItem> Recorded(TEventsItem& Item) {
    TMemoryStream stream;
    EXPECT_TRUE(Item.SaveTo(&stream));
    std::unique_ptr<TEventsItem> back = CreateEventsItem(GetEventsItemID(Item));
    EXPECT_NE(back, nullptr);
    // Saving leaves the stream at its end, so it is rewound before the fresh item loads.
    stream.SetPosition(0);
    EXPECT_TRUE(back->LoadFrom(&stream));
    return back;
  }
  // Fresh libraries in another user folder, as on the computer that plays it.
  void MoveToAnotherComputer() {
    ::setenv("XDG_DATA_HOME", (Root / "other").c_str(), 1);
    // With XDG_DATA_HOME now pointing at an unused folder, the folders are re-created, so the
    // libraries made next start with no items; Brushes and CustomShape keep their objects.
    InitializeApplicationFolders();
    Captured = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    Paper = std::make_shared<TPaperLibrary>(Resources, Messenger, Localization);
    Imagestamp = std::make_shared<TImagestampLibrary>(Resources, Messenger, Localization);
    Gradient = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  }
};

// Preset item ids take the range 3000 to 3999, and each kind maps to a fixed id in both
// directions.
TEST(PresetEventsIdTest, IdsAndKinds) {
  EXPECT_TRUE(IsPresetEventsItemID(3000));
  EXPECT_TRUE(IsPresetEventsItemID(3999));
  EXPECT_FALSE(IsPresetEventsItemID(2999));
  EXPECT_FALSE(IsPresetEventsItemID(4000));
  EXPECT_EQ(EventsItemIDToPresetEventsID(3003), TPresetEventsID::Gradient);
  EXPECT_EQ(PresetEventsIDToEventsItemID(TPresetEventsID::Captured), 3001);
}

TEST_F(PresetEventsTest, EveryKindIsRecordedAndReplayedWhereMissing) {
  TPaintCoreBuffer image = GrayImage(30, 20, 9);
  TPaintCoreBufferHolder holder(image);
  const TGUID paperId = Paper->AddItem(CreateId(), "Rough", image, 2.0f, 10, 5, true);
  const TGUID tipId = Captured->AddItem(CreateId(), "Tip", image);
  TPaintCoreImagestamp stamp = StampImage(32, 16, 16, 16, 2, 3);
  const TGUID stampId = Imagestamp->AddItem(CreateId(), "Stamp", stamp);
  FreePaintCoreImagestamp(stamp);
  TGradientData gradient = TGradientData::Create(TGradientType::Square, 30, TGradientBlendMode::Custom);
  for (int i = 0; i < 3; ++i)
    gradient.AddSegment(i / 3.0f, (i + 0.5f) / 3.0f, (i + 1) / 3.0f, TGradientColor::Create(1, 0, 0, 1),
                        TGradientColor::Create(0, 0, 1, 1), TGradientSegmentStyle::Curved);
  const TGUID gradientId = Gradient->AddItem(CreateId(), "G", gradient);

  TPresetEventsSource source(Facade());
  std::vector<std::unique_ptr<TEventsItem>> recorded;
  for (const TGUID& id : {paperId, tipId, stampId, gradientId}) {
    auto item = source.CreatePresetItem(id);
    ASSERT_NE(item, nullptr);
    recorded.push_back(Recorded(*item));
  }
  // An id that no library holds gives no item.
  EXPECT_EQ(source.CreatePresetItem(CreateId()), nullptr);
  auto* paperItem = dynamic_cast<TPresetsPaperEventsItem*>(recorded[0].get());
  ASSERT_NE(paperItem, nullptr);
  // A 30 x 20 gray paper records one byte per pixel, 600 bytes.
  EXPECT_EQ(paperItem->FData.Length(), 30u * 20u);
  EXPECT_EQ(dynamic_cast<TPresetsGradientEventsItem*>(recorded[3].get())->FData.Length(), 159u);

  MoveToAnotherComputer();
  TPresetEventsExecutor executor(Facade());
  // Every item is executed twice; the second pass finds each preset installed and must not add a
  // copy, so each library ends with one item.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& item : recorded) {
      ASSERT_TRUE(executor.CanExecute(item.get()));
      EXPECT_TRUE(executor.Execute(item.get()));
    }
  ASSERT_EQ(Paper->Items().size(), 1u);
  // The replayed preset keeps the id it was recorded under.
  EXPECT_EQ(Paper->Items()[0]->Id(), paperId);
  EXPECT_EQ(BufferBytes(*Paper->Items()[0]->GetRawData()), BufferBytes(image));
  EXPECT_EQ(Paper->Items()[0]->GetScale(), 1.0f);  // papers replay with neutral adjustments
  ASSERT_EQ(Captured->Items().size(), 1u);
  EXPECT_EQ(BufferBytes(*Captured->GetItem(tipId)->GetData()), BufferBytes(image));
  ASSERT_EQ(Imagestamp->Items().size(), 1u);
  EXPECT_EQ(Imagestamp->GetItem(stampId)->GetData()->SegmentCount, 2);
  ASSERT_EQ(Gradient->Items().size(), 1u);
  EXPECT_EQ(Gradient->GetItem(gradientId)->GetData()->SegmentCount(), 3);
}

// The image already in the library must survive a replay of altered data for the same id.
TEST_F(PresetEventsTest, AnInstalledPresetWinsAndDataIsEmptyAfterSaving) {
  TPaintCoreBuffer image = GrayImage(8, 8, 1);
  TPaintCoreBufferHolder holder(image);
  const TGUID id = Captured->AddItem(CreateId(), "Mine", image);
  TPresetsCapturedEventsItem item(Captured, id);
  auto recorded = Recorded(item);
  // Saving empties the live item's data buffer.
  EXPECT_TRUE(item.FData.Empty());
  auto* captured = dynamic_cast<TPresetsCapturedEventsItem*>(recorded.get());
  // Replaces the recorded pixels with 64 bytes of 0xAB; since the id is installed the executor
  // must not use them.
  captured->FData.Bytes().assign(64, 0xAB);
  TPresetEventsExecutor(Facade()).Execute(captured);
  EXPECT_EQ(BufferBytes(*Captured->GetItem(id)->GetData()), BufferBytes(image));
  EXPECT_EQ(Captured->Items().size(), 1u);
}

TEST_F(PresetEventsTest, HostileEmbeddedPresetsAreRefused) {
  // Each refused item still makes Execute return true, yet nothing reaches a library.
  TPresetEventsExecutor executor(Facade());
  TPresetsCapturedEventsItem tip(nullptr, CreateId());
  tip.FName = "Liar";
  // Gray8 at 100000 x 100000 would need 10^10 bytes against the 16 supplied.
  tip.FWidth = 100000;
  tip.FHeight = 100000;
  tip.FFormat = TTesselColorFormat::Gray8;
  tip.FData.Bytes().assign(16, 1);  // far fewer bytes than the sides promise
  EXPECT_TRUE(executor.Execute(&tip));
  tip.FWidth = tip.FHeight = 4;
  tip.FFormat = TTesselColorFormat::RGBA8;  // the bytes fit, the format does not
  EXPECT_TRUE(executor.Execute(&tip));
  EXPECT_TRUE(Captured->Items().empty());

  TPresetsImagestampEventsItem stamp(nullptr, CreateId());
  stamp.FName = "Stamp";
  // The 64 bytes match a 4 x 4 RGBA8 stamp exactly, so only the segment count is wrong.
  stamp.FStampWidth = stamp.FStampHeight = 4;
  stamp.FStampFormat = TTesselColorFormat::RGBA8;
  stamp.FStampData.Bytes().assign(64, 7);
  stamp.FSegmentSize = TEventsSizeHelper::Create(TSize{2, 2});
  stamp.FSegmentCount = 5;  // only four segments fit
  EXPECT_TRUE(executor.Execute(&stamp));
  EXPECT_TRUE(Imagestamp->Items().empty());

  TPresetsGradientEventsItem gradient(nullptr, CreateId());
  gradient.FName = "G";
  TGradientData two = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  two.AddSegment(0, 0.5f, 1, {}, {}, TGradientSegmentStyle::Linear);
  two.AddSegment(0, 0.5f, 1, {}, {}, TGradientSegmentStyle::Linear);
  std::vector<uint8_t> bytes = EncodeEmbeddedGradient(two);
  bytes[4] = 0x7F;  // the count claims far more segments than follow
  gradient.FData = TEventsRawData(bytes);
  EXPECT_TRUE(executor.Execute(&gradient));
  gradient.FData = TEventsRawData();  // no gradient at all
  EXPECT_TRUE(executor.Execute(&gradient));
  // Neither the inflated count nor the empty data installs a gradient.
  EXPECT_TRUE(Gradient->Items().empty());
}

}  // namespace
}  // namespace velvorin::transfer_testing
