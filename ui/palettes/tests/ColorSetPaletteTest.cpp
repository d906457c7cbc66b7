// The Color Set palette: a swatch becomes the active colour and a recent colour, the
// active colour is added to the set, the last swatch goes but a set never empties.
#include <gtest/gtest.h>

#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/Messenger.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/ColorSetPalette.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

// Keeps swatches in a plain vector that starts with two entries, so the frame sees two swatches
// without LoadDefault ever being called; the file, sort, capture and SetSwatch calls do nothing
// and report false.
class TSwatches : public IColorSetLibrary {
 public:
  void LoadDefault(bool) override { FItems = {{0, 0, 255}, {0, 255, 0}}; }
  bool LoadFromFile(const std::string&, bool) override { return false; }
  bool SaveToFile(const std::string&) override { return false; }
  int32_t AddSwatch(const TColorRGB8& Color) override {
    FItems.push_back(Color);
    return int32_t(FItems.size()) - 1;
  }
  TColorRGB8 GetSwatch(int32_t Index) override { return FItems.at(size_t(Index)); }
  bool SetSwatch(int32_t Index, const TColorRGB8& Color) override { return false; }
  bool DeleteSwatch(int32_t Index) override {
    FItems.erase(FItems.begin() + Index);
    return true;
  }
  int32_t SwatchCount() override { return int32_t(FItems.size()); }
  std::vector<TColorRGB8> Swatches() override { return FItems; }
  bool SortSwatches(TColorSetSortOrder, bool) override { return false; }
  bool CaptureSwatches(TTesselBitmap*, const TRect&, uint8_t, bool) override { return false; }
  std::vector<TColorRGB8> FItems{{0, 0, 255}, {0, 255, 0}};
};

class TRecent : public IColorsHistory {
 public:
  // Records every colour in call order with no merging of repeats, so Items.size() counts how many
  // colours the palette handed over.
  void AddItem(const TColorRGB8& Color) override { Items.push_back(Color); }
  std::vector<TColorRGB8> Items;
};

TEST(ColorSetPaletteTest, SwatchesSetTheActiveColorAndTheSetGrowsAndShrinks) {
  testing::TestApplication();
  auto container = std::make_shared<TContainer>();
  auto messenger = std::make_shared<TMessenger>();
  auto colors = std::make_shared<TColors>(messenger);
  auto swatches = std::make_shared<TSwatches>();
  auto recent = std::make_shared<TRecent>();
  container->RegisterInstance<IMessenger>(messenger);
  container->RegisterInstance<IColors>(colors);
  container->RegisterInstance<IColorSetLibrary>(swatches);
  container->RegisterInstance<IColorsHistory>(recent);
  TColorSetFrame frame(container);
  EXPECT_EQ(frame.ColorSetView()->SwatchCount(), 2);
  // Selecting swatch 0 must both make that swatch the foreground and hand exactly one colour to
  // the history.
  frame.ColorSetView()->OnSelectSwatch(frame.ColorSetView(), 0);
  EXPECT_TRUE(SameColor(colors->GetForegroundColor(), TColorRGB8{0, 0, 255}));
  ASSERT_EQ(recent->Items.size(), 1u);
  EXPECT_EQ(frame.ColorSetView()->OnGetSwatch(frame.ColorSetView(), 1), 0xFF00FF00u);
  // GetSwatch uses at(), which throws past the end, so the expected 0 for index 5 requires the
  // view to answer an out-of-range index without a throw.
  EXPECT_EQ(frame.ColorSetView()->OnGetSwatch(frame.ColorSetView(), 5), 0u);

  colors->SetForegroundColor(TColorRGB8{10, 20, 30});
  // Add takes the current foreground, so it appends {10, 20, 30} as swatch 2; the library and the
  // view must then both report 3.
  frame.AddBtn()->click();
  EXPECT_EQ(swatches->SwatchCount(), 3);
  EXPECT_EQ(frame.ColorSetView()->SwatchCount(), 3);
  frame.DeleteBtn()->click();
  frame.DeleteBtn()->click();
  EXPECT_EQ(swatches->SwatchCount(), 1);
  // With one swatch left the delete button is disabled; DeleteColor is then called directly to
  // show the limit also holds without the button.
  EXPECT_FALSE(frame.DeleteBtn()->isEnabled());
  frame.DeleteColor();
  EXPECT_EQ(swatches->SwatchCount(), 1);  // a set never empties

  TSessionValues values{{"ColorSet.SwatchSize", "LARGE"}};
  // The upper-case "LARGE" is accepted on load, while save writes "Large", so a round trip need
  // not give back the same text.
  EXPECT_TRUE(frame.LoadSession(&values));
  EXPECT_EQ(frame.ColorSetView()->SwatchSize(), TQDLColorSetViewSwatchSize::Large);
  values.clear();
  frame.SaveSession(&values);
  EXPECT_EQ(values["ColorSet.SwatchSize"], "Large");
}

}  // namespace
}  // namespace velvorin
