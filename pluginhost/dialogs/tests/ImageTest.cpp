// The image control of plug-in dialogs: its buffer, drawing and locking rules.
#include <gtest/gtest.h>

#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/dialogs/Image.h"

namespace velvorin {
namespace {

// Opaque colours; the top byte is alpha, which the semi-transparent fill at the end of the
// flood-fill test relies on.
constexpr TAlphaColor Red = 0xFFFF0000, Blue = 0xFF0000FF;

class PluginImageTest : public ::testing::Test {
 protected:
  // Declared before FImage, so the Qt application exists before the image control is created.
  struct TApp {
    TApp() { testing::TestApplication(); }
  } FApp;
  TPluginImage FImage{nullptr};
};

TEST_F(PluginImageTest, TheBufferTakesTheControlSizeAtTheFirstDrawing) {
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{0, 0}));
  // Reading a pixel from an empty buffer returns 0 and leaves the buffer unallocated.
  EXPECT_EQ(FImage.GetPixel(0, 0), 0u);  // reading creates nothing
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{0, 0}));
  FImage.SetPixel(3, 4, Red);
  // The first drawing allocates the buffer at the control's default size of 105 x 105.
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{105, 105}));
  EXPECT_EQ(FImage.GetPixel(3, 4), Red);
  FImage.SetSize({300, 200});
  // Resizing the control afterwards does not resize an existing buffer.
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{105, 105}));
}

TEST_F(PluginImageTest, AxisAlignedLinesCoverTheRowsAndColumnsThatBeginAtTheirCoordinate) {
  FImage.SetBitmapSize({40, 40});
  FImage.DrawLine({10, 10}, {10, 20}, 1, Red, false);
  for (int y = 11; y < 19; ++y) EXPECT_EQ(FImage.GetPixel(10, y), Red) << y;
  EXPECT_EQ(FImage.GetPixel(9, 15), 0u);
  EXPECT_EQ(FImage.GetPixel(11, 15), 0u);
  EXPECT_EQ(FImage.GetPixel(10, 22), 0u);
  FImage.DrawLine({0, 30}, {20, 30}, 3, Blue, false);
  // A 3-wide line at y = 30 covers rows 30 to 32 rather than rows centred on 30.
  for (int y = 30; y < 33; ++y) EXPECT_EQ(FImage.GetPixel(10, y), Blue) << y;
  EXPECT_NE(FImage.GetPixel(10, 29), Blue);
  EXPECT_NE(FImage.GetPixel(10, 33), Blue);
}

TEST_F(PluginImageTest, RectanglesAreFilledAndAZeroWidthOneFillsNothing) {
  FImage.SetBitmapSize({20, 20});
  // The rectangle is left, top, right, bottom with right and bottom exclusive, so {2, 3, 6, 8}
  // fills x 2 to 5 and y 3 to 7.
  FImage.DrawRect({2, 3, 6, 8}, Red);
  EXPECT_EQ(FImage.GetPixel(2, 3), Red);
  EXPECT_EQ(FImage.GetPixel(5, 7), Red);
  EXPECT_EQ(FImage.GetPixel(6, 7), 0u);
  EXPECT_EQ(FImage.GetPixel(5, 8), 0u);
  // Left equals right, so nothing is filled.
  FImage.DrawRect({10, 10, 10, 15}, Blue);
  EXPECT_EQ(FImage.GetPixel(10, 12), 0u);
}

TEST_F(PluginImageTest, FloodFillFillsTheConnectedRegionOfOneColour) {
  FImage.SetBitmapSize({1200, 1200});
  FImage.DrawRect({0, 0, 1200, 1200}, Blue);
  // Fills only column 600, since 601 is exclusive.
  FImage.DrawRect({600, 0, 601, 1200}, Red);  // a wall down the middle
  FImage.FloodFill({5, 5}, Red);              // over a million pixels: the stack grows geometrically
  EXPECT_EQ(FImage.GetPixel(599, 1199), Red);
  EXPECT_EQ(FImage.GetPixel(601, 0), Blue);
  // Seeds outside the 1200 x 1200 buffer change nothing.
  FImage.FloodFill({-1, 0}, Blue);
  FImage.FloodFill({1200, 0}, Blue);
  EXPECT_EQ(FImage.GetPixel(0, 0), Red);
  // A colour that differs only in alpha still fills.
  FImage.FloodFill({700, 5}, 0x800000FFu);
  EXPECT_EQ(FImage.GetPixel(1100, 1100), 0x800000FFu);
}

TEST_F(PluginImageTest, WhileLockedTheRowsStayPutAndResizingIsRefused) {
  FImage.SetBitmapSize({16, 8});
  EXPECT_EQ(FImage.GetBitmapScanline(0), nullptr);
  FImage.SetBitmapLocked(true);
  // Scanlines are handed out only while the buffer is locked, and only for rows 0 to 7.
  void* row = FImage.GetBitmapScanline(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FImage.GetBitmapScanline(8), nullptr);
  EXPECT_EQ(FImage.GetBitmapScanline(-1), nullptr);
  EXPECT_THROW(FImage.SetBitmapSize({32, 32}), EDlgMgrError);
  EXPECT_THROW(FImage.SetBitmap(QImage(4, 4, QImage::Format_ARGB32)), EDlgMgrError);
  EXPECT_THROW(FImage.LoadBitmap("/nonexistent.png"), EDlgMgrError);
  // Drawing calls are ignored while the buffer is locked, not refused with an error.
  FImage.SetPixel(0, 3, Red);  // ignored while locked
  FImage.FloodFill({0, 0}, Red);
  EXPECT_EQ(FImage.GetPixel(0, 3), 0u);
  EXPECT_EQ(FImage.GetBitmapScanline(3), row);
  // The row is 32 bits per pixel; a write through it shows up in GetPixel once the buffer is
  // unlocked.
  static_cast<uint32_t*>(row)[1] = Blue;
  FImage.SetBitmapLocked(false);
  EXPECT_EQ(FImage.GetPixel(1, 3), Blue);
  FImage.SetBitmapSize({32, 32});
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{32, 32}));
}

TEST_F(PluginImageTest, SizeChangesCallTheHandlerAndMovesDoNot) {
  int calls = 0;
  FImage.SetSizeChangedHandler([&] { ++calls; });
  FImage.SetSize({50, 50});
  FImage.SetBitmapSize({10, 10});
  FImage.SetBitmap(QImage(3, 3, QImage::Format_RGB32));
  FImage.SetLocation({5, 5});
  FImage.DrawRect({0, 0, 2, 2}, Red);
  // SetSize, SetBitmapSize and SetBitmap each call the handler; SetLocation and drawing into the
  // existing buffer do not.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(FImage.GetBitmapSize(), (TSize{3, 3}));
}

TEST_F(PluginImageTest, StretchReturnsToTheModeBeforeIt) {
  FImage.SetStretch(true);
  EXPECT_TRUE(FImage.GetStretch());
  FImage.SetStretch(false);
  // Turning stretch off goes back to the wrap mode set before it: Fit by default, Center after
  // CenterBitmap.
  EXPECT_EQ(FImage.Widget()->Wrap, TPluginImageWrap::Fit);
  FImage.CenterBitmap();
  FImage.SetStretch(true);
  FImage.SetStretch(false);
  EXPECT_EQ(FImage.Widget()->Wrap, TPluginImageWrap::Center);
}

}  // namespace
}  // namespace velvorin
