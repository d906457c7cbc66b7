// The Info palette's model without a window: which read-outs show what, in which
// unit and bit depth, and the session keys.
#include <gtest/gtest.h>

#include "commands/tests/CommandFakes.h"
#include "tessel/BitmapHelper.h"
#include "ui/palettes/info/InfoPaletteModel.h"
#include "ui/palettes/tests/PaletteModelTesting.h"

namespace velvorin {
namespace {

using R = TInfoReadout;

class InfoPaletteModelTest : public testing::PaletteModelTest {
 protected:
  std::shared_ptr<command_testing::TFakePreferences> Preferences =
      std::make_shared<command_testing::TFakePreferences>();
  // Every test starts with a model built on the same fake preferences, with all read-outs hidden
  // and no active document.
  TInfoPaletteModel Model{Preferences};
};

TEST_F(InfoPaletteModelTest, EveryReadoutHasOneRowInTheGroups) {
  std::vector<int> seen(InfoReadoutCount, 0);
  for (const TInfoGroup& group : InfoGroups())
    for (const TInfoRow& row : group.Rows) ++seen[size_t(row.Readout)];
  EXPECT_EQ(seen, std::vector<int>(InfoReadoutCount, 1));
}

TEST_F(InfoPaletteModelTest, DocumentSizeAndSelectionFollowTheActiveDocument) {
  const auto data = MakeDocument(120, 90, 1, 300);
  // Before any document is set, all ten read-outs are hidden.
  for (size_t i = 0; i < InfoReadoutCount; ++i) EXPECT_FALSE(Model.Value(TInfoReadout(i)).Shown);
  Model.SetDocument(4, data.get());
  EXPECT_EQ(Model.Value(R::SizeW).Number, 120);
  // Lengths carry the document's 300 dpi, while the dpi read-out itself is a plain pixel-unit
  // number.
  EXPECT_EQ(Model.Value(R::SizeW).Dpi, 300);
  EXPECT_EQ(Model.Value(R::SizeH).Number, 90);
  EXPECT_EQ(Model.Value(R::SizeDpi).Number, 300);
  EXPECT_EQ(Model.Value(R::SizeDpi).Unit, TMeasurementUnit::Pixel);
  EXPECT_FALSE(Model.Value(R::SelectionW).Shown);
  // This shows because document id 4 is active, even though the document has no selection.
  Model.ShowSelection(true, 30, 40);
  EXPECT_EQ(Model.Value(R::SelectionH).Number, 40);
  // Id -1 with null data clears both size and selection.
  Model.SetDocument(-1, nullptr);
  EXPECT_FALSE(Model.Value(R::SizeW).Shown);
  EXPECT_FALSE(Model.Value(R::SelectionW).Shown);
}

TEST_F(InfoPaletteModelTest, PositionShowsOnlyWhileADocumentIsActive) {
  // With no document the id is still -1, so Show true is ignored.
  Model.ShowPosition(true, 10, 20);
  EXPECT_FALSE(Model.Value(R::PositionX).Shown);
  const auto data = MakeDocument();
  Model.SetDocument(1, data.get());
  Model.ShowPosition(true, 10, 20);
  EXPECT_EQ(Model.Value(R::PositionX).Number, 10);
  EXPECT_EQ(Model.Value(R::PositionY).Number, 20);
  Model.ShowPosition(false, 10, 20);
  EXPECT_FALSE(Model.Value(R::PositionX).Shown);
}

TEST_F(InfoPaletteModelTest, ColorUnderThePointerInTheChosenDepth) {
  const auto data = MakeDocument(120, 90, 1);
  // Fills columns 0 to 59. Point 10, 20 lies inside the fill, so its channels read 0x33, 0x66 and
  // 0x99 as red, green and blue.
  TTesselBitmapHelper::FillRect8(*data->Layer()->GetLayer(1)->Pixel(), 0, 0, 60, 90, 0xFF336699u);
  Model.SetDocument(1, data.get());
  Model.ShowColorAt(true, data.get(), 10, 20);
  EXPECT_EQ(Model.Value(R::ColorR).Number, 0x33);
  EXPECT_EQ(Model.Value(R::ColorG).Number, 0x66);
  EXPECT_EQ(Model.Value(R::ColorB).Number, 0x99);
  Model.ShowColorAt(true, data.get(), 500, 20);  // outside the document
  EXPECT_FALSE(Model.Value(R::ColorR).Shown);
  // Switching to Always16Bit affects only colours set afterwards.
  Model.SetOptions(TInfoFrameDisplayUnit::Default, TInfoFrameColorMode::Always16Bit, data.get());
  Model.ShowColor(true, TColorRGB8{0, 0, 255});
  // {0, 0, 255} is red 255 in B, G, R order, and the table widens it to 32768; blue stays 0.
  EXPECT_EQ(Model.Value(R::ColorR).Number, 32768);
  EXPECT_EQ(Model.Value(R::ColorB).Number, 0);
  // Hiding clears all three channels, not just the one checked.
  Model.ShowColor(false, {});
  EXPECT_FALSE(Model.Value(R::ColorG).Shown);
}

TEST_F(InfoPaletteModelTest, UnitReachesTheSizeAtOnceAndThePositionAtItsNextMove) {
  const auto data = MakeDocument(144, 72, 1, 72);
  Model.SetDocument(1, data.get());
  // 144 by 72 at 72 dpi. The position is stored in pixels before the unit changes.
  Model.ShowPosition(true, 72, 36);
  Model.SetOptions(TInfoFrameDisplayUnit::Inch, TInfoFrameColorMode::Auto, data.get());
  EXPECT_EQ(Model.Unit(), TMeasurementUnit::Inch);
  EXPECT_EQ(Model.Value(R::SizeW).Unit, TMeasurementUnit::Inch);
  // The position keeps the pixel unit it was set in, while the size has already moved to inches.
  EXPECT_EQ(Model.Value(R::PositionX).Unit, TMeasurementUnit::Pixel);
  Model.ShowPosition(true, 72, 36);
  EXPECT_EQ(Model.Value(R::PositionX).Unit, TMeasurementUnit::Inch);
}

TEST_F(InfoPaletteModelTest, DefaultUnitIsThePreferencesUnit) {
  // Set before the model is built, because the unit is resolved in its constructor.
  Preferences->SetValue(TPreferencesEntry::DefaultUnit, TValue(std::string(EnumName(TMeasurementUnit::Centimeter))));
  TInfoPaletteModel model(Preferences);
  EXPECT_EQ(model.Unit(), TMeasurementUnit::Centimeter);
  // Without preferences, Default falls back to pixels.
  EXPECT_EQ(TInfoPaletteModel(nullptr).Unit(), TMeasurementUnit::Pixel);
}

TEST_F(InfoPaletteModelTest, SessionKeysRoundTripAndUnknownNamesKeepTheOption) {
  TSessionValues values{{"Info.DisplayUnit", "Millimeter"}, {"Info.ColorMode", "Always8Bit"}};
  Model.LoadSession(values, nullptr);
  EXPECT_EQ(Model.DisplayUnit(), TInfoFrameDisplayUnit::Millimeter);
  EXPECT_EQ(Model.ColorMode(), TInfoFrameColorMode::Always8Bit);
  // An unknown name and an empty name each leave the option loaded before.
  values = {{"Info.DisplayUnit", "Furlong"}, {"Info.ColorMode", ""}};
  Model.LoadSession(values, nullptr);
  EXPECT_EQ(Model.DisplayUnit(), TInfoFrameDisplayUnit::Millimeter);
  EXPECT_EQ(Model.ColorMode(), TInfoFrameColorMode::Always8Bit);
  TSessionValues saved;
  Model.SaveSession(saved);
  // Saving writes exactly the two keys, in their declared spelling.
  EXPECT_EQ(saved, (TSessionValues{{"Info.DisplayUnit", "Millimeter"}, {"Info.ColorMode", "Always8Bit"}}));
}

}  // namespace
}  // namespace velvorin
