// The Navigator palette's model without a window: the part of the document a window
// shows, when a busy tool lets the view change, what drags, wheel turns and shortcuts
// do to the view, the pictures' menu and the view box line's session keys.
#include <gtest/gtest.h>

#include "document/GridAccess.h"
#include "testing/DocumentWindows.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/navigator/NavigatorPaletteModel.h"
#include "ui/palettes/navigator/tests/BusyTool.h"
#include "ui/palettes/tests/PaletteModelTesting.h"

namespace velvorin {
namespace {

// A window of 400 x 300 pixels whose view is turned a quarter and shown at half size
// from document point 100, 50.
class TTurnedWindow : public testing::TDocumentWindow {
 public:
  explicit TTurnedWindow(std::shared_ptr<TDocumentData> Data) : TDocumentWindow(1, std::move(Data)) {
    ViewportArea = TRect{0, 0, 400, 300};
  }
  TPoint Convert(const TPoint& P, TDocumentConvertOption) override { return TPoint{100 + P.Y * 2, 50 - P.X * 2}; }
};

using testing::TBusyTool;

class NavigatorPaletteModelTest : public testing::PaletteModelTest {};

TEST_F(NavigatorPaletteModelTest, VisibleAreaIsTheBoundOfTheTurnedViewport) {
  TTurnedWindow window(MakeDocument());
  const TDocumentArea area = VisibleArea(window);
  EXPECT_EQ(area.Left, 100);
  EXPECT_EQ(area.Right, 700);
  EXPECT_EQ(area.Top, -750);
  EXPECT_EQ(area.Bottom, 50);
  window.ViewportArea = TRect{0, 0, 0, 300};  // a window not laid out yet
  EXPECT_TRUE(VisibleArea(window).Empty());
}

TEST_F(NavigatorPaletteModelTest, ABusyToolLetsTheViewChangeOnlyWhenItSaysSo) {
  TBusyTool tool;
  EXPECT_TRUE(CanNavigate(nullptr, TToolOption::SupportsZoomWhileInUse));
  EXPECT_TRUE(CanNavigate(&tool, TToolOption::SupportsZoomWhileInUse));
  tool.Painting = true;  // the stroke is still being drawn after the pointer was let go
  EXPECT_FALSE(CanNavigate(&tool, TToolOption::SupportsZoomWhileInUse));
  tool.Painting = false;
  tool.InUse = true;
  EXPECT_FALSE(CanNavigate(&tool, TToolOption::SupportsZoomWhileInUse));
  tool.Options.Include(TToolOption::SupportsZoomWhileInUse);
  EXPECT_TRUE(CanNavigate(&tool, TToolOption::SupportsZoomWhileInUse));
  EXPECT_FALSE(CanNavigate(&tool, TToolOption::SupportsRotateViewWhileInUse));
}

TEST_F(NavigatorPaletteModelTest, DragScrollsByTheDocumentPixelsAtTheWindowsScale) {
  // A picture 200 wide of a document 800 wide: one picture pixel is four document
  // pixels, eight of the window's at twice the size.
  EXPECT_EQ(ViewBoxDragScroll(3, -2, 800, 200, 2.0f), (TPoint{24, -16}));
  EXPECT_EQ(ViewBoxDragScroll(1, 1, 800, 300, 1.0f), (TPoint{3, 3}));  // 2.67 rounds
  EXPECT_EQ(ViewBoxDragScroll(5, 5, 800, 0, 1.0f), (TPoint{0, 0}));    // no picture yet
}

TEST_F(NavigatorPaletteModelTest, WheelAwayZoomsInUnlessInverted) {
  EXPECT_TRUE(WheelZoomsIn(120, false));
  EXPECT_FALSE(WheelZoomsIn(-120, false));
  EXPECT_FALSE(WheelZoomsIn(120, true));
  EXPECT_TRUE(WheelZoomsIn(-120, true));
}

TEST_F(NavigatorPaletteModelTest, ShortcutsZoomAndTurnTheView) {
  using K = TKeyboardShortcutsCustom;
  using S = TNavigatorStep;
  const std::tuple<K, S, int> cases[] = {
      {K::ViewZoomIn, S::ZoomIn, 0},          {K::ViewZoomOut, S::ZoomOut, 0},
      {K::ViewRotateCW, S::RotateBy, 5},      {K::ViewRotateCCW, S::RotateBy, -5},
      {K::ViewRotate90Deg, S::RotateTo, 90},  {K::ViewRotate180Deg, S::RotateTo, 180},
      {K::ViewRotate270Deg, S::RotateTo, 270}};
  for (const auto& [custom, step, degrees] : cases) {
    const TNavigatorShortcut shortcut = NavigatorShortcut(GetCustomShortcutId(custom));
    EXPECT_EQ(shortcut.Step, step) << int(custom);
    EXPECT_EQ(shortcut.Degrees, degrees) << int(custom);
  }
  EXPECT_EQ(NavigatorShortcut(0).Step, S::None);
}

TEST_F(NavigatorPaletteModelTest, TurningWrapsAroundTheCircle) {
  EXPECT_EQ(TurnedAngle(0, -5), 355);
  EXPECT_EQ(TurnedAngle(357, 5), 2);
  EXPECT_EQ(TurnedAngle(90, 5), 95);
  EXPECT_EQ(TurnedAngle(359.6, 0), 0);
}

TEST_F(NavigatorPaletteModelTest, PicturesMenuOffersWhatTheDocumentHas) {
  for (const TGlyphMenuState& state : GlyphMenuStates(nullptr)) EXPECT_FALSE(state.Enabled);
  const auto data = MakeDocument();
  auto states = GlyphMenuStates(data.get());
  EXPECT_TRUE(states[0].Enabled);   // grid
  EXPECT_TRUE(states[1].Enabled);   // perspective grid
  EXPECT_FALSE(states[2].Enabled);  // no guides yet
  EXPECT_FALSE(states[3].Enabled);  // no impasto
  data->Grid()->SetGridVisible(true);
  data->Grid()->AddGuide(10, TTesselGuideOrientation::Vertical);
  data->Grid()->SetGuidesVisible(false);
  states = GlyphMenuStates(data.get());
  EXPECT_TRUE(states[0].Shown);
  EXPECT_TRUE(states[2].Enabled);
  EXPECT_FALSE(states[2].Shown);
}

TEST_F(NavigatorPaletteModelTest, ViewBoxLineSessionKeys) {
  const TViewBoxLine standard;
  TViewBoxLine line =
      LoadViewBoxLine({{"Navigator.ViewBoxLine", "thin"}, {"Navigator.ViewBoxColor", "00c800"}}, standard);
  EXPECT_EQ(line.Width, TViewBoxLineWidth::Thin);
  EXPECT_EQ(line.Color.G, 0xC8);
  EXPECT_EQ(line.Color.R, 0);
  // Unknown words and bad colours keep what was there.
  line = LoadViewBoxLine({{"Navigator.ViewBoxLine", "Bold"}, {"Navigator.ViewBoxColor", "12345"}}, line);
  EXPECT_EQ(line.Width, TViewBoxLineWidth::Thin);
  EXPECT_EQ(line.Color.G, 0xC8);
  TSessionValues values;
  SaveViewBoxLine(values, standard);
  EXPECT_EQ(values, (TSessionValues{{"Navigator.ViewBoxLine", "Thick"}, {"Navigator.ViewBoxColor", "4A54FF"}}));
}

}  // namespace
}  // namespace velvorin
