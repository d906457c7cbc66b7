// The Color Set palette's model without a window, over the real colours, colour set
// and recent colours services: what a click, a hover and the buttons do, and the
// swatch size's session key.
#include <gtest/gtest.h>

#include "presets/history/ColorsHistory.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "services/Messenger.h"
#include "workspace/interfaces/Frames.h"
#include "ui/palettes/colorset/ColorSetPaletteModel.h"
#include "ui/palettes/Colors.h"

namespace velvorin {
namespace {

// What the Info palette was asked to show.
class TInfoRequests : public IFrames {
 public:
  void Initialize() override {}
  // Keeps only the latest call's Show flag and colour, and counts every call.
  void UpdateInfo(TFrameInfoUpdateOptions Options, const TColorRGB8& Color) override {
    Shown = Options.Contains(TFrameInfoUpdateOption::Show);
    Last = Color;
    ++Count;
  }
  bool Shown = false;
  TColorRGB8 Last{};
  int Count = 0;
};

// Compares the three channel fields one by one.
bool Same(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

class ColorSetPaletteModelTest : public ::testing::Test {
 protected:
  // The library starts empty here, since the first test finds exactly these two swatches.
  void SetUp() override {
    Library->AddSwatch(Red);
    Library->AddSwatch(Green);
  }
  static constexpr TColorRGB8 Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0};
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TColorSetLibrary> Library = std::make_shared<TColorSetLibrary>(nullptr, Messenger);
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::shared_ptr<TColorsHistory> Recent = std::make_shared<TColorsHistory>(Messenger);
  std::shared_ptr<TInfoRequests> Info = std::make_shared<TInfoRequests>();
  // The model gets the real colour services, with Info as its frames service.
  TColorSetPaletteModel Model{Library, Colors, Recent, Info};
};

TEST_F(ColorSetPaletteModelTest, AClickMakesTheSwatchTheActiveAndNewestRecentColour) {
  ASSERT_EQ(Model.SwatchCount(TColorSetStrip::Set), 2);
  EXPECT_EQ(Model.SwatchCount(TColorSetStrip::Recent), 0);
  // Trace: set index 1 makes green active and the recent list [green]. Set index 0 then gives
  // [red, green]. Recent index 1 moves green back to the front.
  EXPECT_TRUE(Model.Use(TColorSetStrip::Set, 1));
  EXPECT_TRUE(Same(Colors->GetActiveColor(), Green));
  EXPECT_TRUE(Model.Use(TColorSetStrip::Set, 0));
  ASSERT_EQ(Model.SwatchCount(TColorSetStrip::Recent), 2);
  EXPECT_TRUE(Same(*Model.Swatch(TColorSetStrip::Recent, 0), Red));
  // An older recent colour moves to the front.
  EXPECT_TRUE(Model.Use(TColorSetStrip::Recent, 1));
  EXPECT_TRUE(Same(Colors->GetActiveColor(), Green));
  EXPECT_TRUE(Same(*Model.Swatch(TColorSetStrip::Recent, 0), Green));
  // Index 2 is past a two-swatch set and -1 is before any strip; both fail and leave green active.
  EXPECT_FALSE(Model.Use(TColorSetStrip::Set, 2));
  EXPECT_FALSE(Model.Use(TColorSetStrip::Recent, -1));
  EXPECT_TRUE(Same(Colors->GetActiveColor(), Green));
}

TEST_F(ColorSetPaletteModelTest, HoverShowsTheSwatchInTheInfoPaletteAndClearsOffIt) {
  Model.Hover(TColorSetStrip::Set, 1);
  EXPECT_TRUE(Info->Shown);
  EXPECT_TRUE(Same(Info->Last, Green));
  // Index -1, and index 0 of a still-empty recent strip, both send Color without Show. Three
  // hovers mean three calls.
  Model.Hover(TColorSetStrip::Set, -1);
  EXPECT_FALSE(Info->Shown);
  Model.Hover(TColorSetStrip::Recent, 0);  // no recent colours yet
  EXPECT_FALSE(Info->Shown);
  EXPECT_EQ(Info->Count, 3);
}

TEST_F(ColorSetPaletteModelTest, AddTakesTheActiveColourAndDeleteNeverEmptiesTheSet) {
  Colors->SetActiveColor(Blue);
  EXPECT_TRUE(Model.CanAdd());
  EXPECT_TRUE(Model.AddActiveColor());
  ASSERT_EQ(Model.SwatchCount(TColorSetStrip::Set), 3);
  EXPECT_TRUE(Same(*Model.Swatch(TColorSetStrip::Set, 2), Blue));
  // The set goes 3 to 2 to 1; the third delete is refused, leaving only the first swatch, red.
  EXPECT_TRUE(Model.DeleteLast());
  EXPECT_TRUE(Model.DeleteLast());
  EXPECT_FALSE(Model.CanDelete());
  EXPECT_FALSE(Model.DeleteLast());
  EXPECT_EQ(Model.SwatchCount(TColorSetStrip::Set), 1);
  EXPECT_TRUE(Same(*Model.Swatch(TColorSetStrip::Set, 0), Red));
}

TEST_F(ColorSetPaletteModelTest, MissingServicesDoNothing) {
  // With every service null, each query returns zero or nothing, and Hover simply returns.
  const TColorSetPaletteModel bare(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bare.SwatchCount(TColorSetStrip::Set), 0);
  EXPECT_EQ(bare.Swatch(TColorSetStrip::Recent, 0), std::nullopt);
  EXPECT_FALSE(bare.Use(TColorSetStrip::Set, 0));
  EXPECT_FALSE(bare.CanAdd() || bare.AddActiveColor() || bare.DeleteLast());
  bare.Hover(TColorSetStrip::Set, 0);
  // Without a colours service, Use fails before it reaches the history, so the recent strip stays
  // empty.
  const TColorSetPaletteModel noColors(Library, nullptr, Recent, nullptr);
  EXPECT_FALSE(noColors.Use(TColorSetStrip::Set, 0));
  EXPECT_EQ(noColors.SwatchCount(TColorSetStrip::Recent), 0);  // nothing used, nothing recent
}

TEST_F(ColorSetPaletteModelTest, SwatchSizeSessionKey) {
  // "large" matches ignoring case, "Huge" matches no name, and an empty map has no key.
  EXPECT_EQ(LoadColorSetSwatchSize({{"ColorSet.SwatchSize", "large"}}), TColorSetSwatchSize::Large);
  EXPECT_EQ(LoadColorSetSwatchSize({{"ColorSet.SwatchSize", "Huge"}}), std::nullopt);
  EXPECT_EQ(LoadColorSetSwatchSize({}), std::nullopt);
  TSessionValues values;
  SaveColorSetSwatchSize(values, TColorSetSwatchSize::Tiny);
  EXPECT_EQ(values["ColorSet.SwatchSize"], "Tiny");
}

}  // namespace
}  // namespace velvorin
