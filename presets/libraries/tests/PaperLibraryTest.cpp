// Papers: the adjustments applied to the stored texture, adjusting the active paper,
// and adding papers with adjustments.
#include <gtest/gtest.h>

#include <cmath>

#include "presets/libraries/PaperAdjustments.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Runs one gray pixel through ApplyPaperAdjustments at scale 1.0, so only contrast, brightness and
// inversion act, and returns the adjusted value.
uint8_t Adjusted(uint8_t Value, int16_t Contrast, int16_t Brightness, bool Invert) {
  TPaintCoreBuffer b = CreatePaintCoreBuffer(1, 1, TTesselColorFormat::Gray8);
  *static_cast<uint8_t*>(b.Data) = Value;
  TPaintCoreBuffer result = ApplyPaperAdjustments(b, 1.0f, Contrast, Brightness, Invert);
  const uint8_t v = *static_cast<uint8_t*>(result.Data);
  FreePaintCoreBuffer(result);
  return v;
}

TEST(PaperAdjustmentsTest, ContrastBrightnessAndInversionFollowTheTable) {
  struct Case {
    uint8_t In;
    int16_t Contrast, Brightness;
    bool Invert;
    uint8_t Out;
  };
  // Every case fits in + (in - 128) * contrast / 256, truncated, then plus brightness, clamped to
  // 0..255, then inverted as 255 - value: 64 at contrast 128 gives 64 - 32 = 32, contrast -256
  // pulls every input to 128, and 200 with brightness 10 inverted gives 255 - 210 = 45.
  const Case cases[] = {
      {250, 0, 10, false, 255}, {100, 0, 10, false, 110}, {200, 0, -300, false, 0},
      {0, 128, 0, false, 0},    {64, 128, 0, false, 32},  {127, 128, 0, false, 127},
      {128, 128, 0, false, 128}, {192, 128, 0, false, 224},
      {0, -256, 0, false, 128}, {64, -256, 0, false, 128}, {200, -256, 0, false, 128}, {255, -256, 0, false, 128},
      {1, -100, 0, false, 50},  // -12700 / 256 truncates to -49
      {0, 0, 0, true, 255},     {200, 0, 0, true, 55},    {200, 0, 10, true, 45},
      {77, 0, 0, false, 77},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Adjusted(c.In, c.Contrast, c.Brightness, c.Invert), c.Out)
        << int(c.In) << " contrast " << c.Contrast << " brightness " << c.Brightness;
}

TEST(PaperAdjustmentsTest, ScalingRoundsHalvesToEvenAndKeepsTwoPixels) {
  struct Case {
    int32_t Side;
    float Scale;
    int32_t Expected;
  };
  // Sides are scaled and rounded half to even (5 x 0.5 = 2.5 gives 2, 7 x 0.5 = 3.5 gives 4, 3 x
  // 1.5 = 4.5 gives 4), never fall below 2, even for zero, negative or NaN scales, and stop at
  // 25000.
  const Case cases[] = {{100, 0.5f, 50}, {60, 0.5f, 30}, {5, 0.5f, 2}, {7, 0.5f, 4}, {100, 0.01f, 2},
                        {100, 0.0f, 2},  {100, -1.f, 2}, {3, 1.5f, 4}, {100, 1e9f, 25000},
                        {100, std::nanf(""), 2}};
  for (const Case& c : cases) EXPECT_EQ(ScaledPaperSide(c.Side, c.Scale), c.Expected) << c.Side << " x " << c.Scale;
  TPaintCoreBuffer scaled = ApplyPaperAdjustments(GrayImage(100, 60), 0.5f, 0, 0, false);
  EXPECT_EQ(scaled.Width, 50);
  EXPECT_EQ(scaled.Height, 30);
  FreePaintCoreBuffer(scaled);
  // Where ScaledPaperSide gives 2 for NaN, ApplyPaperAdjustments keeps the image at its size.
  TPaintCoreBuffer same = ApplyPaperAdjustments(GrayImage(9, 9), std::nanf(""), 0, 0, false);
  EXPECT_EQ(same.Width, 9);  // not a number counts as unscaled
  FreePaintCoreBuffer(same);
}

class PaperLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One paper with brightness 10 is written into the user papers folder before the library loads
    // it; Reset then drops the load's messages so each test sees only its own.
    FUserData = std::make_unique<TOwnUserDataFolder>();
    const std::string file = GetUserPapersFolder() + "/Mine.pap";
    TPaintCoreBuffer texture = GrayImage(10, 10, 100);
    TPaintCoreBufferHolder holder(texture);
    TPaperPAPUpdater(file).Insert(TestId(1), "Canvas", texture, 1.0f, false, 0, 10);
    FLibrary = std::make_shared<TPaperLibrary>(FResources, FMessenger, nullptr);
    FLibrary->LoadPresets(GetUserPapersFolder());
    FMessenger->Reset();
  }

  std::unique_ptr<TOwnUserDataFolder> FUserData;
  std::shared_ptr<TMemoryResources> FResources = std::make_shared<TMemoryResources>();
  std::shared_ptr<TKeepingMessenger> FMessenger = std::make_shared<TKeepingMessenger>();
  std::shared_ptr<TPaperLibrary> FLibrary;
};

TEST_F(PaperLibraryTest, DataIsAdjustedRawDataIsNot) {
  const auto item = FLibrary->GetItem(TestId(1));
  // GetRawData keeps the stored value 100, while GetData and the active data apply brightness 10
  // and give 110.
  EXPECT_EQ(item->GetBrightness(), 10);
  EXPECT_EQ(static_cast<const uint8_t*>(item->GetRawData()->Data)[0], 100);
  EXPECT_EQ(static_cast<const uint8_t*>(item->GetData()->Data)[0], 110);
  EXPECT_EQ(static_cast<const uint8_t*>(FLibrary->GetActiveItemData(false)->Data)[0], 110);
}

TEST_F(PaperLibraryTest, AdjustingTheActivePaperRefreshesItsDataOnlyWhenSomethingChanged) {
  const auto before = FLibrary->GetActiveItemData(false);
  // Repeating the stored adjustments sends no message and leaves the very same data object.
  FLibrary->AdjustActiveItem(1.0f, 0, 10, false);
  EXPECT_TRUE(FMessenger->Of<TPaperItemChangedMessage>().empty());
  EXPECT_EQ(FLibrary->GetActiveItemData(false), before);

  // Turning inversion on sends one data-changed message for paper 1 and inverts the adjusted
  // value: 255 - 110 = 145.
  FLibrary->AdjustActiveItem(1.0f, 0, 10, true);
  const auto changed = FMessenger->Of<TPaperItemChangedMessage>();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]->ValueA(), TestId(1));
  EXPECT_EQ(changed[0]->ValueB(), TPresetItemChangedContent::Data);
  EXPECT_EQ(static_cast<const uint8_t*>(FLibrary->GetActiveItemData(false)->Data)[0], 255 - 110);
  EXPECT_EQ(static_cast<const uint8_t*>(before->Data)[0], 110);  // a holder keeps the old texture

  // In memory only: the file keeps what it was written with.
  TPaperLibrary reloaded(FResources, FMessenger, nullptr);
  reloaded.LoadPresets(GetUserPapersFolder());
  EXPECT_FALSE(reloaded.GetItem(TestId(1))->GetInvert());
}

TEST_F(PaperLibraryTest, AddingStoresTheAdjustments) {
  TPaintCoreBuffer texture = GrayImage(3, 3);
  TPaintCoreBufferHolder holder(texture);
  // A paper added without adjustments is stored with scale 1, brightness 0 and no inversion; the
  // other keeps its arguments in the order scale, contrast, brightness, invert.
  EXPECT_EQ(FLibrary->AddItem(TestId(2), "Plain", texture), TestId(2));
  EXPECT_EQ(FLibrary->AddItem(TestId(3), "Saved", texture, 0.5f, -20, 30, true), TestId(3));
  // Both added papers land in the one custom paper file, read here directly to check the stored
  // fields.
  TFileStream stream(GetCustomPaperFileName(), TFileMode::OpenRead);
  TPaperPAPReader reader(&stream);
  ASSERT_TRUE(reader.ReadFile());
  ASSERT_EQ(reader.Count(), 2);
  EXPECT_EQ(reader.FItems[0].Scale, 1.0f);
  EXPECT_EQ(reader.FItems[0].Brightness, 0);
  EXPECT_FALSE(reader.FItems[0].Invert);
  EXPECT_EQ(reader.FItems[1].Scale, 0.5f);
  EXPECT_EQ(reader.FItems[1].Contrast, -20);
  EXPECT_EQ(reader.FItems[1].Brightness, 30);
  EXPECT_TRUE(reader.FItems[1].Invert);
  // An empty texture is refused with an empty id.
  EXPECT_TRUE(IsEmptyId(FLibrary->AddItem(TestId(4), "Bad", TPaintCoreBuffer{}, 1, 0, 0, false)));
}

}  // namespace
}  // namespace velvorin
