/*
 * Tests the shape overlay that a viewer window hands out over a 200 by 100 document. It checks how
 * added rectangles, polygons, lines and ellipses are stored as items, and how their bounding area
 * grows. It also checks that Clear and Repaint forget both the item area and the last painted
 * area, and that drawn shapes invert the pixels under them. Each test gets a new document, window
 * and overlay from SetUp.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "tools/Overlay.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using namespace tool_testing;
using K = TBaseToolShapeOverlayKind;

class OverlayTest : public ToolTest {
 protected:
  // The base SetUp comes first, so the application and the document services exist before the
  // document, the window with its viewer and the overlay are made.
  void SetUp() override {
    ToolTest::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get());
    Overlay = static_cast<TBaseToolShapeOverlay*>(
        Window->Overlay(TDocumentOverlayOption::Add, &OverlayClass<TBaseToolShapeOverlay>));
  }
  // Renders the viewer widget into an image, so a test can compare pixels before and after a
  // repaint.
  QImage Grab() { return Window->Viewer->grab().toImage(); }
  std::shared_ptr<TViewerWindow> Window;
  // The overlay comes from the viewer's overlay list, and it is nullptr when the window has no
  // viewer.
  TBaseToolShapeOverlay* Overlay = nullptr;
};

TEST_F(OverlayTest, RectanglesAreNormalisedAndRoundedWhenARadiusIsGiven) {
  ASSERT_NE(Overlay, nullptr);
  // The corners are given bottom-right first; the stored item has them ordered as {2, 4, 10, 20}.
  Overlay->AddRectangle(10, 20, 2, 4);
  // With the sixth argument set to 3 the item becomes a RoundRect that keeps 3 in Y3.
  Overlay->AddRectangle(10, 20, 2, 4, 0, 3);
  ASSERT_EQ(Overlay->Items().size(), 2u);
  const auto& a = Overlay->Items()[0];
  EXPECT_EQ(a.Kind, K::Rectangle);
  EXPECT_EQ((std::vector<int32_t>{a.X1, a.Y1, a.X2, a.Y2}), (std::vector<int32_t>{2, 4, 10, 20}));
  EXPECT_EQ(Overlay->Items()[1].Kind, K::RoundRect);
  EXPECT_EQ(Overlay->Items()[1].Y3, 3);
}

TEST_F(OverlayTest, PolygonsCloseAndAnEmptyOneAddsNothing) {
  Overlay->AddPolygon({});
  EXPECT_TRUE(Overlay->Items().empty());
  // Three points give three segments, and the last one closes the shape from (5, 8) back to (1,
  // 1).
  Overlay->AddPolygon({{1, 1}, {9, 1}, {5, 8}});
  ASSERT_EQ(Overlay->Items().size(), 3u);
  const auto& last = Overlay->Items()[2];
  EXPECT_EQ((std::vector<int32_t>{last.X1, last.Y1, last.X2, last.Y2}), (std::vector<int32_t>{5, 8, 1, 1}));
}

TEST_F(OverlayTest, AreasGrowByTwoAndFlatLinesByOneMore) {
  Overlay->AddLine(5, 5, 50, 5);
  // The line (5, 5)-(50, 5) grows by 2 sideways, to x from 3 to 52, and by 3 on its flat axis, to
  // y from 2 to 8.
  EXPECT_EQ(Overlay->ItemsRect(), (TRect{3, 2, 52, 8}));
  Overlay->AddEllipse(60, 60, 60, 70);  // empty box: kept but does not grow the area
  EXPECT_EQ(Overlay->ItemsRect(), (TRect{3, 2, 52, 8}));
  EXPECT_EQ(Overlay->Items().size(), 2u);
}

TEST_F(OverlayTest, ClearThenRepaintErasesOnceAndForgetsBothAreas) {
  Overlay->AddLine(10, 10, 40, 30);
  Overlay->Repaint();
  Grab();
  // A paint and a grab must have happened first, so that a painted area exists for Clear to erase.
  EXPECT_FALSE(Overlay->LastPaintRect().IsEmpty());
  Overlay->Clear();
  Overlay->Repaint();
  EXPECT_TRUE(Overlay->ItemsRect().IsEmpty());
  EXPECT_TRUE(Overlay->LastPaintRect().IsEmpty());
  Overlay->Repaint();  // nothing left to repaint
  EXPECT_TRUE(Overlay->ItemsRect().IsEmpty());
}

TEST_F(OverlayTest, ShapesInvertThePixelsTheyCross) {
  const QImage before = Grab();
  Overlay->AddLine(10, 50, 100, 50);
  Overlay->AddEllipse(150, 20, 151, 21);  // radius 0: nothing drawn
  Overlay->Repaint();
  const QImage after = Grab();
  const auto inverted = [](QRgb C) {
    // The inversion maps 128 to 255 rather than 127, so mid-grey pixels stay visible after the
    // flip.
    const auto flip = [](int V) { return V == 128 ? 255 : 255 - V; };
    return qRgb(flip(qRed(C)), flip(qGreen(C)), flip(qBlue(C)));
  };
  EXPECT_EQ(after.pixel(40, 50) & 0xFFFFFF, inverted(before.pixel(40, 50)) & 0xFFFFFF);
  EXPECT_EQ(after.pixel(100, 50), before.pixel(100, 50));  // without its end pixel
  EXPECT_EQ(after.pixel(150, 20), before.pixel(150, 20));
}

TEST_F(OverlayTest, RoundedCornersNeverExceedHalfTheSide) {
  const QImage before = Grab();
  Overlay->AddRectangle(20, 20, 30, 60, 40, 2);
  Overlay->Repaint();
  const QImage after = Grab();
  // With the radius cut to 5 the top edge stays between the corners; a radius of 40
  // would have drawn it out to x = 60.
  EXPECT_EQ(after.pixel(50, 20), before.pixel(50, 20));
  // (20, 40) lies on the left side halfway down its 40 pixels, away from both corners, so the edge
  // must have changed it.
  EXPECT_NE(after.pixel(20, 40), before.pixel(20, 40));
}

}  // namespace
}  // namespace velvorin
