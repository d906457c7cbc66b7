// The dropper picks composited colours from real documents: one pixel or the mean of
// a square, from the active layer or all layers; it sets the active colour, reports
// the colour under the pointer and keeps its settings in the session.
#include "tools/painting/dropper/DropperTool.h"

#include "commands/tests/CommandFakes.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tools/painting/dropper/Picker.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using B = TMouseButton;

// Records each colour the tool adds to the history, in order.
class TRecentColors : public IColorsHistory {
 public:
  void AddItem(const TColorRGB8& Color) override { Colors.push_back(Color); }
  std::vector<TColorRGB8> Colors;
};

class DropperToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Picks without AllLayer read Top in these tests, so Top serves as the active layer over a
    // white background.
    Doc = NewDocument(40, 30);
    Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    Top = AddPixel(*Doc, "Top", -1, 10, 10);
    Window = Documents->Open(Doc.get(), false);
    Tool = std::make_shared<TDropperTool>(Documents, Messenger, Preferences, Colors, Recent);
    // Starts each test in mode One with all-layer sampling off.
    Tool->Initialize();
    // Collects every drop-colour message the tool sends.
    Drops = Watch<TDropperToolDropColorMessage>();
  }
  void Paint(TPixelLayer* Layer, int32_t X, int32_t Y, TColorRGBA8 Color) {
    TTesselBitmapHelper::WriteRect(*Layer->Pixel(), X, Y, X + 1, Y + 1, &Color);
  }
  static TToolMouseEventData At(B Button, int32_t X, int32_t Y) {
    // The same point is used for the screen and the document position; PickColor reads only
    // DocumentPos.
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {}, TPoint{X, Y}, TPoint{X, Y});
  }
  // A full press and release, so FToolInUse is clear again afterwards.
  void Click(int32_t X, int32_t Y) {
    Tool->MouseDown(Window->ID(), At(B::mbLeft, X, Y));
    Tool->MouseUp(Window->ID(), At(B::mbLeft, X, Y));
  }
  TPixelLayer* Top = nullptr;
  std::shared_ptr<TFakeDocument> Window;
  std::shared_ptr<command_testing::TFakeColors> Colors = std::make_shared<command_testing::TFakeColors>();
  std::shared_ptr<TRecentColors> Recent = std::make_shared<TRecentColors>();
  std::shared_ptr<TDropperTool> Tool;
  std::shared_ptr<std::vector<TDropperToolDropColorMessage>> Drops;
};

TEST(DropperChannels, WideningThenNarrowingKeepsEveryByte) {
  // The round trip ApplyColor relies on after PickColorAt widens an 8-bit pixel.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(Channel16To8Table[Channel8To16Table[v]], v);
}

TEST_F(DropperToolTest, APressSetsTheActiveColourAndTheHistory) {
  // Channels are in B, G, R, A order, so this pixel has red 200, green 20 and blue 10.
  Paint(Top, 3, 4, TColorRGBA8{10, 20, 200, 255});
  Colors->FForeground = TColorRGB8{1, 1, 1};
  Click(3, 4);
  EXPECT_EQ(Colors->FForeground.R, 200);
  EXPECT_EQ(Colors->FForeground.G, 20);
  EXPECT_EQ(Colors->FForeground.B, 10);
  ASSERT_EQ(Recent->Colors.size(), 1u);
  // Back to 0 because the press turned the ants off and the release turned them on again.
  EXPECT_EQ(Window->AntsPaused, 0);
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(DropperToolTest, TransparentPixelIsNoColour) {
  Colors->FForeground = TColorRGB8{1, 2, 3};
  // Top is unpainted at (5, 5), so the sample is transparent and counts as no colour.
  Click(5, 5);
  EXPECT_EQ(Colors->FForeground.R, 3);
  EXPECT_TRUE(Recent->Colors.empty());
  // Nothing is held after the click, so the move reports, flagged false.
  Tool->MouseMove(Window->ID(), At(B::mbLeft, 5, 5));
  ASSERT_EQ(Drops->size(), 1u);
  EXPECT_FALSE(Drops->back().ValueB());
}

TEST_F(DropperToolTest, HalfOpaqueLayerCompositesOverTransparent) {
  // Composited over transparent, the red channel stays 255 and only the alpha follows the opacity.
  Top->SetOpacity(50);
  Paint(Top, 1, 1, TColorRGBA8{0, 0, 255, 255});
  TDocumentColorPickerColor color;
  ASSERT_TRUE(GetLayerColorAt(Top, 1, 1, color));
  EXPECT_EQ(color.Mode(), TTesselColorMode::RGB8);
  EXPECT_NEAR(color.GetRGB8().A, 127, 1) << "opacity 50 is master alpha 127";
  EXPECT_EQ(color.GetRGB8().R, 255);
}

// The colour record answers only in the depth it holds: the other depth is a caller's
// fault, never a silent reinterpretation of the bytes.
TEST(DocumentColorPickerColor, ReadsAndWritesOnlyInItsOwnDepth) {
  TDocumentColorPickerColor deep(TTesselColorMode::RGB16);
  deep.SetRGB16(TColorRGBA16{1, 2, 3, 32768});
  EXPECT_EQ(deep.GetRGB16().R, 3);
  EXPECT_TRUE(deep.IsVisible());
  const auto message = [](auto Call) {
    try {
      Call();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string("nothing raised");
  };
  // Each message must match the text Picker raises in the wrong depth.
  EXPECT_EQ(message([&] { deep.GetRGB8(); }), "Cannot convert RGB8 to RGB16");
  EXPECT_EQ(message([&] { deep.SetRGB8(TColorRGBA8{}); }), "Cannot assign RGB8 to RGB16");
  TDocumentColorPickerColor flat(TTesselColorMode::RGB8);
  flat.SetRGB8(TColorRGBA8{10, 20, 30, 0});
  EXPECT_FALSE(flat.IsVisible()) << "alpha 0";
  EXPECT_EQ(message([&] { flat.GetRGB16(); }), "Cannot convert RGB16 to RGB8");
  EXPECT_EQ(message([&] { flat.SetRGB16(TColorRGBA16{}); }), "Cannot assign RGB16 to RGB8");
  deep.Clear();
  EXPECT_EQ(deep.Mode(), TTesselColorMode::RGB16) << "clearing keeps the mode";
  EXPECT_FALSE(deep.IsVisible());
  EXPECT_FALSE(TDocumentColorPickerColor().IsVisible()) << "mode None";
}

TEST_F(DropperToolTest, AHiddenLayerGivesNoColourAndKeepsTheColoursMode) {
  Paint(Top, 1, 1, TColorRGBA8{0, 0, 255, 255});
  Top->SetVisible(false);
  // Starts as a visible RGB16 colour to show that the failed read clears it but keeps RGB16.
  TDocumentColorPickerColor color(TTesselColorMode::RGB16);
  color.SetRGB16(TColorRGBA16{5, 5, 5, 32768});
  EXPECT_FALSE(GetLayerColorAt(Top, 1, 1, color));
  EXPECT_EQ(color.Mode(), TTesselColorMode::RGB16);
  EXPECT_FALSE(color.IsVisible()) << "its data cleared";
  // Outside the layer's bitmap: transparent in the layer's own depth.
  Top->SetVisible(true);
  // (25, 25) lies outside Top's bitmap, so the read restarts Color in Top's RGB8 and then clears
  // it.
  EXPECT_FALSE(GetLayerColorAt(Top, 25, 25, color));
  EXPECT_EQ(color.Mode(), TTesselColorMode::RGB8);
  EXPECT_FALSE(color.IsVisible());
}

TEST_F(DropperToolTest, SquareAtTheLayerCornerAveragesOnlyExistingSamples) {
  Tool->SetMode(TDropperToolMode::Three);
  Paint(Top, 0, 0, TColorRGBA8{0, 0, 200, 255});
  Paint(Top, 1, 0, TColorRGBA8{0, 0, 100, 255});
  Paint(Top, 0, 1, TColorRGBA8{0, 0, 100, 255});
  Paint(Top, 1, 1, TColorRGBA8{0, 0, 0, 255});
  TColorRGBA16 color{};
  ASSERT_TRUE(Tool->PickColor(Window->ID(), At(B::mbLeft, 0, 0), color));
  // At the corner, only the four offsets 0..1 on each axis are inside the bitmap. Their widened
  // reds are summed and the mean truncated, as PickAverageColorAt does.
  const int sum = Channel8To16Table[200] + 2 * Channel8To16Table[100] + Channel8To16Table[0];
  EXPECT_EQ(color.R, sum / 4);
  // All four alphas are 255, which widens to 32768.
  EXPECT_EQ(color.A, 32768);
}

TEST_F(DropperToolTest, AllLayersSeesThroughAHiddenActiveLayer) {
  Paint(Top, 2, 2, TColorRGBA8{0, 255, 0, 255});
  Top->SetVisible(false);
  TColorRGBA16 color{};
  // Without AllLayer, the hidden active layer gives no colour.
  EXPECT_FALSE(Tool->PickColor(Window->ID(), At(B::mbLeft, 2, 2), color));
  Tool->SetAllLayer(true);
  ASSERT_TRUE(Tool->PickColor(Window->ID(), At(B::mbLeft, 2, 2), color));
  EXPECT_EQ(color.G, 32768);
  // Only the white background remains, so both channels are full.
  EXPECT_EQ(color.R, 32768) << "the white background";
  Top->SetVisible(true);
  ASSERT_TRUE(Tool->PickColor(Window->ID(), At(B::mbLeft, 2, 2), color));
  // The visible, opaque green pixel covers the white background, so red drops to 0.
  EXPECT_EQ(color.R, 0);
  EXPECT_EQ(color.G, 32768);
}

TEST_F(DropperToolTest, MovesReportOnlyWhileNoButtonIsHeld) {
  Paint(Top, 3, 3, TColorRGBA8{9, 9, 9, 255});
  Tool->MouseMove(Window->ID(), At(B::mbLeft, 3, 3));
  ASSERT_EQ(Drops->size(), 1u);
  EXPECT_TRUE(Drops->back().ValueB());
  Tool->MouseDown(Window->ID(), At(B::mbLeft, 3, 3));
  // The in-use state blocks this second press, so the history still holds one colour.
  Tool->MouseDown(Window->ID(), At(B::mbLeft, 3, 3));  // ignored while in use
  Tool->MouseMove(Window->ID(), At(B::mbLeft, 3, 3));
  // A move during the press sends nothing.
  EXPECT_EQ(Drops->size(), 1u);
  EXPECT_EQ(Recent->Colors.size(), 1u);
  Tool->MouseUp(Window->ID(), At(B::mbLeft, 3, 3));
  Tool->MouseMove(Window->ID(), At(B::mbLeft, 3, 3));
  // After the release, moves report again.
  EXPECT_EQ(Drops->size(), 2u);
  Tool->MouseLeave(Window->ID());
  // Leaving sends the transparent colour flagged false.
  EXPECT_FALSE(Drops->back().ValueB());
}

TEST_F(DropperToolTest, RightClickOpensTheMenuAndPicksNothing) {
  auto popups = Watch<TToolsShowPopupMessage>();
  Paint(Top, 3, 3, TColorRGBA8{9, 9, 9, 255});
  Tool->MouseDown(Window->ID(), At(B::mbRight, 3, 3));
  Tool->MouseUp(Window->ID(), At(B::mbRight, 3, 3));
  // The right press sets the menu flag, and its release shows the menu once without picking.
  EXPECT_EQ(popups->size(), 1u);
  EXPECT_TRUE(Recent->Colors.empty());
}

TEST_F(DropperToolTest, SessionAndReset) {
  // A lower-case mode name is accepted.
  TSessionValues values{{"Dropper.Mode", "three"}, {"Dropper.AllLayer", "True"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetMode(), TDropperToolMode::Three);
  EXPECT_TRUE(Tool->GetAllLayer());
  // Unreadable values keep the previous settings, and loading still reports success.
  values = {{"Dropper.Mode", "Seven"}, {"Dropper.AllLayer", "maybe"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetMode(), TDropperToolMode::Three);
  EXPECT_TRUE(Tool->GetAllLayer());
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Dropper.Mode"], "Three");
  // True is saved as "-1".
  EXPECT_EQ(saved["Dropper.AllLayer"], "-1");
  // Reset returns the settings to Initialize's defaults.
  Tool->Reset();
  EXPECT_EQ(Tool->GetMode(), TDropperToolMode::One);
  EXPECT_FALSE(Tool->GetAllLayer());
}

}  // namespace
}  // namespace velvorin::tool_testing
