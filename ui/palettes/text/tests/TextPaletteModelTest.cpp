// The Text palette's model without a window: the tool's settings as shown, each
// toggle button's setting, the styles a family offers, the missing-font check and
// when a numeric field's change starts a new undo step.
#include <gtest/gtest.h>

#include "document/Layer.h"
#include "ui/palettes/text/TextPaletteModel.h"
#include "ui/palettes/tests/TextToolFakes.h"

namespace velvorin {
namespace {

using testing::TFakeFonts;
using testing::TFakeTextTool;

TEST(TextPaletteModelTest, SettingsAreReadFromTheTool) {
  TFakeTextTool tool(nullptr);
  const TTextSettings settings = ReadTextSettings(tool);
  EXPECT_EQ(settings.Font, "Beta");
  EXPECT_EQ(settings.Style, TLayerFontStyle::Italic);
  EXPECT_EQ(settings.Size, 24);
  EXPECT_EQ(settings.Color.R, 10);
  EXPECT_EQ(settings.Tracking, 3);
  EXPECT_EQ(settings.Leading, 120);
  EXPECT_EQ(settings.Toggles, (std::array<bool, TextToggleCount>{true, false, true, false, false}));
  EXPECT_EQ(settings.Alignment, TLayerTextAlignment::Center);
}

// Each toggle button writes the setting it shows, and no other.
TEST(TextPaletteModelTest, EachToggleWritesTheSettingItShows) {
  for (size_t i = 0; i < TextToggles.size(); ++i) {
    SCOPED_TRACE(TextToggles[i].Name);
    TFakeTextTool tool(nullptr);
    const TTextSettings before = ReadTextSettings(tool);
    (tool.*TextToggles[i].Set)(!before.Toggles[i]);
    TTextSettings expected = before;
    expected.Toggles[i] = !before.Toggles[i];
    EXPECT_EQ(ReadTextSettings(tool).Toggles, expected.Toggles);
  }
}

TEST(TextPaletteModelTest, StyleChoicesAreThoseTheFamilyOffers) {
  TFakeFonts fonts;
  const auto styles = [&](const std::string& Font) {
    std::vector<TLayerFontStyle> result;
    for (const TTextStyleChoice& choice : TextStyleChoices(&fonts, Font)) result.push_back(choice.Style);
    return result;
  };
  using S = TLayerFontStyle;
  EXPECT_EQ(styles("Beta"), (std::vector<S>{S::Regular, S::Italic, S::Bold, S::BoldItalic}));
  EXPECT_EQ(styles("alpha"), (std::vector<S>{S::Regular, S::Bold}));
  EXPECT_TRUE(styles("Gamma").empty());
  EXPECT_TRUE(styles("Missing").empty());
  EXPECT_TRUE(TextStyleChoices(nullptr, "Beta").empty());
}

TEST(TextPaletteModelTest, AMissingFontGivesWayToTheDefaultFont) {
  TFakeFonts fonts;
  TFakeTextTool tool(nullptr);
  EXPECT_FALSE(ReplaceMissingFont(tool, &fonts));
  EXPECT_EQ(tool.Font, "Beta");
  tool.Font = "Gone";
  EXPECT_FALSE(ReplaceMissingFont(tool, nullptr));  // nothing to check against
  EXPECT_TRUE(ReplaceMissingFont(tool, &fonts));
  EXPECT_EQ(tool.Font, TTextLayer::DefaultFont());
}

// A field's changes during one visit merge into one undo step; entering or leaving the
// field starts a new one. Values are rounded.
TEST(TextPaletteModelTest, NumericChangesMergeWithinOneVisitOfTheField) {
  TFakeTextTool tool(nullptr);
  TTextFrameUndo undo;
  undo.Init();
  undo.Include(TTextFrameUndoEntry::Size);  // the field gained focus
  SetTextNumber(tool, TTextFrameUndoEntry::Size, 30.4, undo);
  SetTextNumber(tool, TTextFrameUndoEntry::Size, 31.6, undo);
  SetTextNumber(tool, TTextFrameUndoEntry::Tracking, -4, undo);
  undo.Include(TTextFrameUndoEntry::Leading);
  SetTextNumber(tool, TTextFrameUndoEntry::Leading, 150, undo);
  EXPECT_EQ(tool.Calls, (std::vector<std::string>{"SetFontSize 30 new", "SetFontSize 32 merge",
                                                  "SetFontTracking -4 merge", "SetFontLeading 150 new"}));
}

}  // namespace
}  // namespace velvorin
