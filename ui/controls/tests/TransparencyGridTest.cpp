/*
 * Tests the transparency grid helpers: the two greys for each colour choice, the cell shift read
 * from the preference string, and fills of QImage surfaces and an engine back buffer. Cells are
 * squares 1 << shift pixels wide. A cell takes the first grey when its column and row cell indices
 * have the same parity, otherwise the second.
 */
#include "ui/controls/TransparencyGrid.h"

#include <gtest/gtest.h>

#include "tessel/BackBuffer.h"
#include "ui/controls/tests/Fakes.h"

namespace velvorin {
namespace {

// The grid colours are greys, so the red channel stands for all three.
uint8_t GreyAt(const QImage& Image, int X, int Y) { return uint8_t(qRed(Image.pixel(X, Y))); }

TEST(TransparencyGridTest, ColourPairsAndShifts) {
  const struct {
    TTransparencyGridColor Color;
    uint8_t First, Second;
  } colors[] = {{TTransparencyGridColor::Light, 204, 255}, {TTransparencyGridColor::Medium, 102, 153},
                {TTransparencyGridColor::Dark, 0, 102}, {TTransparencyGridColor(7), 204, 255}};
  for (const auto& c : colors) {
    EXPECT_EQ(GetTransparencyGridColorPair(c.Color).First, c.First);
    EXPECT_EQ(GetTransparencyGridColorPair(c.Color).Second, c.Second);
  }
  const struct {
    const char* Preference;
    int Shift;
  } sizes[] = {{"None", 0}, {"Small", 1}, {"Default", 2}, {"Large", 3}, {"large", 3}, {"Huge", 2}, {"", 2}};
  testing::TFakePreferences preferences;
  for (const auto& s : sizes) {
    preferences.Values[TPreferencesEntry::TransparencyGridSize] = std::string(s.Preference);
    EXPECT_EQ(GetTransparencyGridShift(preferences), s.Shift) << s.Preference;
  }
}

TEST(TransparencyGridTest, DefaultLightCells) {
  QImage image(12, 12, QImage::Format_ARGB32);
  FillSurfaceTransparencyGrid(image, TTransparencyGridSize::Default, TTransparencyGridColor::Light);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // With shift 2, pixel (5, 1) lies in cell column 1 and cell row 0; the parities differ, so
      // it expects 255.
      const bool first = ((x >> 2) & 1) == ((y >> 2) & 1);
      EXPECT_EQ(GreyAt(image, x, y), first ? 204 : 255) << x << "," << y;
      EXPECT_EQ(qAlpha(image.pixel(x, y)), 255);
    }
}

// Size None draws no cells and fills the whole surface with the first grey, 102 for Medium.
TEST(TransparencyGridTest, NoneFillsTheFirstGrey) {
  QImage image(9, 5, QImage::Format_RGBA8888);
  FillSurfaceTransparencyGrid(image, TTransparencyGridSize::None, TTransparencyGridColor::Medium);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(GreyAt(image, x, y), 102);
}

TEST(TransparencyGridTest, EngineBufferAndUnsupportedSurfaces) {
  TTesselBackBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(16, 16, TTesselColorFormat::RGBA8));
  FillTransparencyGrid(buffer, TTransparencyGridSize::Large, TTransparencyGridColor::Dark);
  // Large means shift 3, so the cells are 8 pixels wide: (7, 7) is in cell (0, 0) and takes first
  // grey 0, (8, 0) is in cell (1, 0) and takes 102, and (8, 8) is in cell (1, 1) and takes 0
  // again.
  EXPECT_EQ(buffer.GetPixelPtr(7, 7)[0], 0);
  EXPECT_EQ(buffer.GetPixelPtr(8, 0)[1], 102);
  EXPECT_EQ(buffer.GetPixelPtr(8, 8)[2], 0);
  EXPECT_EQ(buffer.GetPixelPtr(3, 12)[3], 255);
  QImage grey(4, 4, QImage::Format_Grayscale8);
  EXPECT_THROW(FillSurfaceTransparencyGrid(grey, TTransparencyGridSize::Default, TTransparencyGridColor::Light),
               std::logic_error);
  // An image with no rows is accepted without throwing, even in the grayscale format that throws
  // above.
  QImage empty(4, 0, QImage::Format_Grayscale8);
  EXPECT_NO_THROW(FillSurfaceTransparencyGrid(empty, TTransparencyGridSize::Default, TTransparencyGridColor::Light));
}

}  // namespace
}  // namespace velvorin
