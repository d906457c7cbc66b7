// The docking painter's pixel rules: what lands on which pixel for rectangles, lines
// and paths; the alignment rule; the palette record and the geometry helpers.
#include "ui/base/FireGraphics.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

// Opaque red in ARGB order.
constexpr TAlphaColor Red = 0xFFFF0000;

// W and H are logical sizes, and the image has W*Scale by H*Scale device pixels. For example, 20
// by 20 at 1.5 gives 30 by 30. The transparent fill lets Empty detect pixels that were never
// touched.
QImage Blank(int W = 20, int H = 20, qreal Scale = 1) {
  QImage image(int(W * Scale), int(H * Scale), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(Scale);
  return image;
}

// Full needs exact opaque red, so any antialiased blend at an edge fails it.
bool Full(const QImage& Image, int X, int Y) { return Image.pixelColor(X, Y) == QColor(255, 0, 0); }
bool Empty(const QImage& Image, int X, int Y) { return Image.pixelColor(X, Y).alpha() == 0; }

// A 10-wide QRect from 0 covers pixels 0..9. Pixel 10 in either direction stays untouched.
TEST(FirePainterTest, FilledRectanglesCoverExactlyTheirPixels) {
  testing::TestApplication();
  QImage image = Blank();
  {
    QPainter canvas(&image);
    TFirePainter painter(canvas);
    painter.FillRect(QRect(0, 0, 10, 10), Red);
  }
  EXPECT_TRUE(Full(image, 0, 0));
  EXPECT_TRUE(Full(image, 9, 9));
  EXPECT_TRUE(Empty(image, 10, 9));
  EXPECT_TRUE(Empty(image, 9, 10));
}

TEST(FirePainterTest, StrokedRectanglesLieHalfAPenInside) {
  testing::TestApplication();
  QImage image = Blank();
  {
    QPainter canvas(&image);
    TFirePainter painter(canvas);
    painter.SetPenThickness(1);
    painter.DrawRect(QRect(0, 0, 10, 10), Red);
  }
  // The stroke path is (0.5, 0.5, 9.5, 9.5): one crisp pixel row and column per edge.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(image.pixelColor(i, 0), QColor(255, 0, 0)) << i;
    EXPECT_TRUE(Full(image, i, 9)) << i;
    EXPECT_TRUE(Full(image, 0, i)) << i;
    EXPECT_TRUE(Full(image, 9, i)) << i;
  }
  EXPECT_TRUE(Empty(image, 1, 1));
  EXPECT_TRUE(Empty(image, 10, 5));
}

// The half-pen shift puts a 1 px line on pixel row 5 alone. Both endpoints are drawn, so 11 pixels
// from x 0 to 10.
TEST(FirePainterTest, LinesMoveHalfAPenRightAndDown) {
  testing::TestApplication();
  QImage image = Blank();
  {
    QPainter canvas(&image);
    TFirePainter painter(canvas);
    painter.SetPenThickness(1);
    painter.SetPenColor(Red);
    painter.DrawLine(QPoint(0, 5), QPoint(10, 5));
  }
  for (int x = 0; x <= 10; ++x) EXPECT_TRUE(Full(image, x, 5)) << x;
  EXPECT_TRUE(Empty(image, 5, 4));
  EXPECT_TRUE(Empty(image, 5, 6));
  EXPECT_TRUE(Empty(image, 11, 5));
}

TEST(FirePainterTest, PenThicknessIsGivenInDevicePixels) {
  testing::TestApplication();
  // The thickness is asked for in device pixels and read back in logical units. At scale 2, 2
  // device px is 1. At 1.5 it is 2/1.5, about 1.33. At 1 it is 2.
  for (const auto& [scale, expected] : {std::pair{2.0, 1.0}, std::pair{1.5, 2 / 1.5}, std::pair{1.0, 2.0}}) {
    QImage image = Blank(20, 20, scale);
    QPainter canvas(&image);
    TFirePainter painter(canvas);
    painter.SetPenThickness(2);
    EXPECT_DOUBLE_EQ(painter.PenThickness(), expected) << scale;
  }
}

TEST(FirePainterTest, RestoreWithoutSaveIsRefused) {
  testing::TestApplication();
  QImage image = Blank();
  QPainter canvas(&image);
  TFirePainter painter(canvas);
  painter.Save();
  painter.Restore();
  // The painter counts Save calls, and a Restore with no matching Save throws instead of
  // unbalancing the QPainter.
  EXPECT_THROW(painter.Restore(), std::logic_error);
}

TEST(FirePainterTest, AlignmentSnapsPositionAndSizeApart) {
  const QTransform identity;
  // At scale 1, x 0.3 rounds to 0, y 0.6 to 1, width 9.6 to 10 and height 9.4 to 9.
  EXPECT_EQ(AlignToPixel(QRectF(0.3, 0.6, 9.6, 9.4), 1, identity), QRectF(0, 1, 10, 9));
  // At scale 2 half units are whole device pixels and stay; quarters round up (the
  // small bias breaks the tie).
  EXPECT_EQ(AlignToPixel(QRectF(0.5, 0.25, 3.5, 3), 2, identity), QRectF(0.5, 0.5, 3.5, 3));
  // Under a translation the position is snapped in device space.
  QTransform shifted;
  shifted.translate(0.5, 0);
  // Logical x 1 is device x 1.5, which snaps to 2. Mapped back through the 0.5 shift, the logical
  // x is 1.5.
  EXPECT_EQ(AlignToPixel(QRectF(1, 1, 4, 4), 1, shifted), QRectF(1.5, 1, 4, 4));
  // Any other matrix leaves the position, but still rounds the size.
  QTransform rotated;
  rotated.rotate(30);
  // The size still rounds, 4.4 to 4 and 4.6 to 5, while the position stays at 0.3.
  EXPECT_EQ(AlignToPixel(QRectF(0.3, 0.3, 4.4, 4.6), 1, rotated), QRectF(0.3, 0.3, 4, 5));
}

// Radii of 0 give a plain rectangle. A radius of 6 cuts the corners, so (0.5, 0.5) falls outside
// while the bounding rectangle stays the full 20 by 20.
TEST(FirePainterPathTest, RoundedRectanglesWithRadiiAreAdded) {
  testing::TestApplication();
  QImage image = Blank(40, 40);
  QPainter canvas(&image);
  TFirePainter painter(canvas);
  painter.SetPenThickness(0);
  TFirePainterPath square(painter), rounded(painter);
  square.AddRoundedRect(QRect(0, 0, 20, 20), 0, 0);
  rounded.AddRoundedRect(QRect(0, 0, 20, 20), 6, 6);
  EXPECT_EQ(square.Data().boundingRect(), QRectF(0, 0, 20, 20));
  ASSERT_FALSE(rounded.Data().isEmpty());
  EXPECT_EQ(rounded.Data().boundingRect(), QRectF(0, 0, 20, 20));
  EXPECT_TRUE(square.Data().contains(QPointF(0.5, 0.5)));
  EXPECT_FALSE(rounded.Data().contains(QPointF(0.5, 0.5)));
  EXPECT_TRUE(rounded.Data().contains(QPointF(10, 10)));
}

TEST(FirePaletteTest, DefaultsAndRolesAcrossGroups) {
  TFirePalette palette = TFirePalette::Create();
  // The first argument picks the colour group: group 0 holds the dark Window colour and group 1
  // the light one.
  EXPECT_EQ(palette.GetColor(0, TFirePalette::TColorRole::Window), 0xFF0F0F0Fu);
  EXPECT_EQ(palette.GetColor(1, TFirePalette::TColorRole::Window), 0xFFF0F0F0u);
  EXPECT_EQ(palette.GetHighlight(), 0xFF3399FFu);
  palette.SetColor(TFirePalette::TColorRole::Text, 0xFF123456);
  palette.SetCurrentColorGroup(2);
  // A colour set without a group is read back from group 2 after switching the current group to
  // it.
  EXPECT_EQ(palette.GetColor(TFirePalette::TColorRole::Text), 0xFF123456u);
  TFirePalette other = palette;
  // Equals compares the stored colours: the copy matches until one colour in group 1 is changed.
  EXPECT_TRUE(other.Equals(palette));
  other.SetColor(1, TFirePalette::TColorRole::Light, 0);
  EXPECT_FALSE(other.Equals(palette));
}

TEST(FireGeometryTest, AlignMirrorAndIntersect) {
  // Centring 16 in 25 leaves 9 spare pixels. Half of that, 4.5, becomes 4.
  EXPECT_EQ(AlignSizeInRect(TFireTextAlign::Center, TFireTextAlign::Center, QSize(16, 16), QRect(0, 0, 25, 25)),
            QRect(4, 4, 16, 16));
  // Trailing horizontally puts the square at 25 - 16 = 9. Leading vertically puts it at 0.
  EXPECT_EQ(AlignSizeInRect(TFireTextAlign::Trailing, TFireTextAlign::Leading, QSize(16, 16), QRect(0, 0, 25, 25)),
            QRect(9, 0, 16, 16));
  // Mirroring without the flag reflects within the outer rectangle: 100 - 10 - 20 = 70. With the
  // flag the rectangle stays.
  EXPECT_EQ(MirrorRect(false, QRectF(0, 0, 100, 10), QRectF(10, 0, 20, 10)), QRectF(70, 0, 20, 10));
  EXPECT_EQ(MirrorRect(true, QRectF(0, 0, 100, 10), QRectF(10, 0, 20, 10)), QRectF(10, 0, 20, 10));
  QPoint crossing;
  EXPECT_EQ(TFireLine(0, 0, 10, 10).Intersect(TFireLine(0, 10, 10, 0), crossing), TFireLineIntersectType::BoundedIntersection);
  EXPECT_EQ(crossing, QPoint(5, 5));
  // The segment (0,0)-(4,4) ends before the crossing. The extended lines still meet at (5, 5),
  // which is reported as unbounded.
  EXPECT_EQ(TFireLine(0, 0, 4, 4).Intersect(TFireLine(0, 10, 10, 0), crossing), TFireLineIntersectType::UnboundedIntersection);
  EXPECT_EQ(crossing, QPoint(5, 5));
  EXPECT_EQ(TFireLine(0, 0, 10, 0).Intersect(TFireLine(0, 5, 10, 5), crossing), TFireLineIntersectType::NoIntersection);
  // The edges are rounded: left 0.4 to 0, right 9.6 to 10, top 0.6 to 1 and bottom 10.4 to 10,
  // which gives 10 by 9.
  EXPECT_EQ(RectFToRect(QRectF(0.4, 0.6, 9.2, 9.8)), QRect(0, 1, 10, 9));
}

}  // namespace
}  // namespace velvorin
