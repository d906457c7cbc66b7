/*
 * Exercises the colour controls through their public setters and synthetic mouse input: the HSL
 * and HSV conversion helpers, the hue bar, the quad and wheel selectors, the picker that hosts
 * them, the channel track bar, the two-colour selector and the swatch grid. Each test builds one
 * widget on its own, sizes it, drives it with setter calls or with Drag and SendMouse from the
 * Input helpers, and reads the results back. The fixture's only job is to make the test
 * application available before any widget is constructed.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/ColorConversions.h"
#include "ui/controls/ColorHueBar.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/ColorTrackBar.h"
#include "ui/controls/ColorWheel.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

using testing::Drag;
using testing::SendMouse;

class ColorControlsTest : public ::testing::Test {
 protected:
  // Called before each test so that a Qt application is available when the widgets below are
  // constructed.
  void SetUp() override { testing::TestApplication(); }
};

TEST_F(ColorControlsTest, Conversions) {
  const struct {
    float H, S, L;
    TAlphaColor Color;
  } hsl[] = {{0, 0, 0.5f, 0xFF808080}, {0, 1, 0.5f, 0xFFFF0000}, {1.0f / 3, 1, 0.5f, 0xFF00FF00}, {0, 0.9f, 0.5f, 0xFFF20D0D}};
  for (const auto& c : hsl) EXPECT_EQ(HSLtoRGB(c.H, c.S, c.L), c.Color);
  // The wheel's model truncates its channels.
  const struct {
    double Hue, S, V;
    TAlphaColor Color;
  } hsv[] = {{0, 1, 1, 0xFFFF0000}, {90, 1, 1, 0xFF7FFF00}, {-270, 1, 1, 0xFF7FFF00}, {0, 0, 0.5, 0xFF7F7F7F}, {240, 1, 1, 0xFF0000FF}};
  for (const auto& c : hsv) EXPECT_EQ(HSVToRGB(c.Hue, c.S, c.V), c.Color) << c.Hue;
  float h, s, v;
  // Reading the truncated colour back, the usual hexcone formula gives 60 * (2 - 127/255), about
  // 90.12 degrees, which is within 0.1 of 90.2. S and V come back as exactly 1.
  AlphaColorToHSV(0xFF7FFF00, h, s, v);
  EXPECT_NEAR(h * 360, 90.2, 0.1);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(ColorControlsTest, HueBarValue) {
  TQDLColorHueBar bar;
  bar.resize(15, 100);
  int changes = 0;
  bar.OnChanged = [&](TQDLColorHueBar*) { ++changes; };
  // A fresh bar starts at 0.5, so setting 0.5 again fires no OnChanged. The out-of-range 1.5 and
  // -0.2 are clamped to 1 and 0, and each of those fires once, for two changes in all.
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
  bar.SetValue(0.5f);
  EXPECT_EQ(changes, 0);
  bar.SetValue(1.5f);
  EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
  bar.SetValue(-0.2f);
  EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
  EXPECT_EQ(changes, 2);
  // On the 100-pixel-tall bar, y = 25 gives 1 - 25/100 = 0.75, so values fall from 1 at the top. A
  // drag from y = 10 to y = 25 ends at the value of its release point.
  EXPECT_FLOAT_EQ(bar.ValueAt(25), 0.75f);
  Drag(&bar, {7, 10}, {7, 25});
  EXPECT_FLOAT_EQ(bar.Value(), 0.75f);
}

TEST_F(ColorControlsTest, HueBarLeavingEndsThePreview) {
  TQDLColorPicker picker;
  picker.resize(130, 130);
  picker.SetStyle(TQDLColorPickerStyle::Quad);
  std::vector<TAlphaColor> previews;
  picker.OnPreview = [&](TQDLColorPicker*, TAlphaColor C) { previews.push_back(C); };
  // A Leave sent to the quad's track bar must produce exactly one OnPreview call, and that call
  // carries colour 0.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(picker.QuadTrackbar(), &leave);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0], 0u);
}

TEST_F(ColorControlsTest, QuadCorners) {
  TQDLColorQuad quad;
  quad.resize(100, 100);
  // Dragging to the top-right corner (100, 0) of the 100x100 quad gives saturation 1 and luminance
  // 1, which is white whatever the hue of 0.3. Ending on the bottom edge (y = 100) gives luminance
  // 0, which is black.
  quad.SetHue(0.3f);
  Drag(&quad, {50, 50}, {100, 0});
  EXPECT_EQ(quad.Sat(), 1.0f);
  EXPECT_EQ(quad.Lum(), 1.0f);
  EXPECT_EQ(quad.Color(), 0xFFFFFFFFu);
  Drag(&quad, {50, 50}, {30, 100});
  EXPECT_EQ(quad.Lum(), 0.0f);
  EXPECT_EQ(quad.Color(), 0xFF000000u);
}

TEST_F(ColorControlsTest, WheelGeometryAndTargets) {
  TQDLColorWheel wheel;
  wheel.resize(130, 130);
  EXPECT_EQ(wheel.DragTargetAt(65, 65), TMouseDragTarget::None);  // never painted
  // ColorBitmap sets up the geometry. On the 130-pixel widget that means radius 64 and an offset
  // of 1, so the circle spans 1 + 2 * 64 = 129 pixels.
  wheel.ColorBitmap();
  EXPECT_EQ(wheel.Radius(), 64);
  EXPECT_EQ(wheel.Offset(), QPointF(1, 1));
  // (65, 8) lies 57 pixels above the centre (65, 65), inside the ring. The centre itself is in the
  // triangle, and the corner (1, 1) lies outside the circle.
  EXPECT_EQ(wheel.DragTargetAt(65, 8), TMouseDragTarget::Wheel);
  EXPECT_EQ(wheel.DragTargetAt(65, 65), TMouseDragTarget::Triangle);
  EXPECT_EQ(wheel.DragTargetAt(1, 1), TMouseDragTarget::None);
  // The outline: the hue corner on the right, the other two mirrored about its line.
  const QPolygonF triangle = wheel.TrianglePath();
  // The path is closed, so it holds three corners plus the first one repeated. The hue corner sits
  // 41 pixels right of the centre, and the other two corners' y values average to its y.
  ASSERT_EQ(triangle.size(), 4);
  EXPECT_EQ(triangle[0], triangle[3]);
  EXPECT_EQ(triangle[0], QPointF(65 + 41, 65));
  EXPECT_GT(triangle[0].x(), triangle[1].x());
  EXPECT_NEAR(triangle[1].y() + triangle[2].y(), 2 * triangle[0].y(), 1);
}

TEST_F(ColorControlsTest, WheelRingDragChangesOnlyTheHue) {
  TQDLColorWheel wheel;
  wheel.resize(130, 130);
  wheel.ColorBitmap();
  wheel.SetColor(0xFF808040);
  const float s = wheel.Sat(), v = wheel.Lum();
  // The press at (120, 65), 55 pixels right of the centre, lands on the ring and sets hue 90. The
  // drag then passes (65, 66), one pixel below the centre and inside the triangle. The hue still
  // follows the ring and S and V stay put, because the target chosen at the press holds for the
  // whole drag. Ending straight below the centre gives hue 180.
  SendMouse(&wheel, QEvent::MouseButtonPress, {120, 65}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FLOAT_EQ(wheel.Hue() * 360, 90);
  SendMouse(&wheel, QEvent::MouseMove, {65, 66}, Qt::NoButton, Qt::LeftButton);
  SendMouse(&wheel, QEvent::MouseMove, {65, 100}, Qt::NoButton, Qt::LeftButton);
  SendMouse(&wheel, QEvent::MouseButtonRelease, {65, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FLOAT_EQ(wheel.Hue() * 360, 180);
  EXPECT_EQ(wheel.Sat(), s);
  EXPECT_EQ(wheel.Lum(), v);
  // Picked hues are whole degrees.
  EXPECT_FLOAT_EQ(std::round(wheel.Hue() * 360), wheel.Hue() * 360);
}

TEST_F(ColorControlsTest, WheelTriangleEdges) {
  TQDLColorWheel wheel;
  wheel.resize(130, 130);
  wheel.ColorBitmap();
  // Points are relative to the centre. s and v start at -1 so the checks see only values
  // TriangleToSV wrote. Points past an edge still give in-range values: (45, 0) lies beyond the
  // hue corner at x = 41 and yields s = 1 and v near 1.
  float s = -1, v = -1;
  wheel.TriangleToSV(45, 0, s, v);  // at the pure-hue corner
  EXPECT_EQ(s, 1.0f);
  EXPECT_NEAR(v, 1.0f, 0.05);
  wheel.TriangleToSV(-22, 39, s, v);  // the black corner (r = 46)
  EXPECT_EQ(v, 0.0f);
  wheel.TriangleToSV(20, 30, s, v);  // beyond the pure-hue/black edge
  EXPECT_EQ(s, 1.0f);
  wheel.TriangleToSV(-40, 0, s, v);  // beyond the black/white edge
  EXPECT_EQ(s, 0.0f);
}

TEST_F(ColorControlsTest, PickerValueReachesTheParts) {
  TQDLColorPicker picker;
  picker.resize(130, 130);
  // Black carries no hue, so after 0xFF102030 and then black the wheel reads hue, sat and lum all
  // 0, and the earlier hue is not kept.
  picker.SetValue(0xFF102030);
  picker.SetValue(0xFF000000);
  EXPECT_EQ(picker.WheelSelector()->Hue(), 0.0f);
  EXPECT_EQ(picker.WheelSelector()->Sat(), 0.0f);
  EXPECT_EQ(picker.WheelSelector()->Lum(), 0.0f);
  int changes = 0;
  picker.OnChanged = [&](TQDLColorPicker*) { ++changes; };
  picker.SetStyle(TQDLColorPickerStyle::Quad);
  // In quad style, hue 1/3 with sat 1 and lum 0.5 must read back as 0xFF00FF00, the same green the
  // HSL table gives. The wheel's layout must be hidden in this style.
  picker.QuadTrackbar()->SetValue(1.0f / 3);
  picker.QuadSelector()->SetSat(1);
  picker.QuadSelector()->SetLum(0.5f);
  EXPECT_EQ(picker.Value(), 0xFF00FF00u);
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(picker.WheelLayout()->isHidden());
}

TEST_F(ColorControlsTest, ColourTrackBarChannel) {
  TQDLColorTrackBar bar;
  // The green channel of 0xFF102030 is 0x20, and setting the slider to 255 replaces only that
  // channel. In the track bitmap the first pixel has green 0. Masking green out of the last pixel
  // leaves the other channels of 0xFF100030 unchanged.
  bar.SetChannel(TQDLColorTrackBarChannel::Green);
  bar.SetColor(0xFF102030);
  EXPECT_EQ(bar.value(), 0x20);
  bar.setValue(255);
  EXPECT_EQ(bar.Color(), 0xFF10FF30u);
  bar.resize(108, 20);
  const QImage& track = bar.TrackBitmap();
  EXPECT_EQ(track.pixel(0, 0), 0xFF100030u);
  EXPECT_EQ(track.pixel(track.width() - 1, 0) & 0xFFFF00FFu, 0xFF100030u);
}

TEST_F(ColorControlsTest, SelectorOptionsAndSelection) {
  TQDLColorSelector selector;
  int swaps = 0;
  selector.OnSwapClick = [&](TQDLColorSelector*) { ++swaps; };
  selector.show();
  // A zero-length drag acts as a click on the swap button. Once SetOptions(ResetBtn) hides the
  // button, the same click is not counted and swaps stays at 1. The selected colour starts as
  // 0xFFFFFFFF. Clicking the background panel selects it, and the selected colour becomes
  // 0xFF000000.
  Drag(selector.SwapButton(), {5, 5}, {5, 5});
  EXPECT_EQ(swaps, 1);
  selector.SetOptions(ResetBtn);
  EXPECT_TRUE(selector.SwapButton()->isHidden());
  Drag(selector.SwapButton(), {5, 5}, {5, 5});
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(selector.SelectedColor(), 0xFFFFFFFFu);
  Drag(reinterpret_cast<QWidget*>(selector.BackgroundPanel()), {3, 3}, {3, 3});
  EXPECT_EQ(selector.Selected(), TQDLColorSelectorSelected::Background);
  EXPECT_EQ(selector.SelectedColor(), 0xFF000000u);
}

TEST_F(ColorControlsTest, ColourSetView) {
  TQDLColorSetView view;
  view.resize(117, 131);
  // With no swatches nothing overflows, so the scroll bar stays hidden. 100 swatches overflow the
  // 131-pixel height, and the scroll range is the content height minus the visible swatch area.
  // The width gives (117 - 15 - 2) / 13 = 7 columns of 13-pixel cells.
  EXPECT_EQ(view.SwatchAt(5, 5), -1);
  EXPECT_TRUE(view.ScrollBar()->isHidden());
  view.SetSwatchCount(100);
  EXPECT_FALSE(view.ScrollBar()->isHidden());
  const int area = view.SwatchArea().height();
  EXPECT_EQ(view.ScrollBar()->maximum(), view.ContentHeight() - area);
  EXPECT_EQ(view.Columns(), (117 - 15 - 2) / 13);
  view.ScrollToBottom();
  EXPECT_EQ(view.ScrollBar()->value(), view.ScrollBar()->maximum());
  view.ScrollToTop();
  // Back at the top, with a 1-pixel border and 13-pixel cells, x = 1 + 13 + 2 falls in the second
  // cell (index 1). x = 1 + 12 is the grid line and hits no swatch.
  EXPECT_EQ(view.SwatchAt(1 + 13 + 2, 1 + 2), 1);
  EXPECT_EQ(view.SwatchAt(1 + 12, 1 + 2), -1);  // the grid line between swatches
  EXPECT_EQ(view.Buffer().pixel(2, 2), 0xFF000000u);  // no swatch colours: black
  int selected = -1;
  view.OnSelectSwatch = [&](TQDLColorSetView*, int I) { selected = I; };
  // The press at the third column (x = 1 + 26 + 3) of the second row (y = 1 + 13 + 3) selects
  // index Columns + 2, here 7 + 2 = 9.
  testing::SendMouse(&view, QEvent::MouseButtonPress, {1 + 13 * 2 + 3, 1 + 13 + 3}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(selected, view.Columns() + 2);
}

}  // namespace
}  // namespace velvorin
