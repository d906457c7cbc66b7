/*
 * Checks the scrolling and rotating viewers. It covers where a document smaller or larger than the
 * view is placed, when scroll bars take room, the rotating viewer's expanded scroll range, angle
 * reduction and point round trips. It also checks that a turned view draws document, checkerboard,
 * background and guides where the control-to-bitmap transform says they belong.
 */
#include "tessel/display/ImageRotatingViewer.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>

#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class ImageViewerTest : public DisplayTest {
 protected:
  // Both viewers are freed before the document they point to.
  void TearDown() override {
    Viewer.reset();
    Rotating.reset();
    DisplayTest::TearDown();
  }
  std::unique_ptr<TTesselImageViewer> Viewer;
  std::unique_ptr<TTesselImageRotatingViewer> Rotating;
};

TEST_F(ImageViewerTest, SmallDocumentsAreCentredWithoutBars) {
  MakeDocument(100, 50, 100);
  Viewer = std::make_unique<TTesselImageViewer>();
  Viewer->resize(301, 200);
  Viewer->SetDocument(Document.get());
  // The 100x50 document fits, so no bars take room.
  EXPECT_EQ(Viewer->GetViewportRect(), (TRect{0, 0, 301, 200}));
  // Centred: (301 - 100) / 2 = 100.5 and (200 - 50) / 2 = 75.
  EXPECT_FLOAT_EQ(Viewer->OffsetHorz(), 100.5f);
  EXPECT_FLOAT_EQ(Viewer->OffsetVert(), 75);
  const QImage shot = Viewer->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 150, 100), Red);
  // Column 50 is left of the document, which starts at 100.5.
  EXPECT_EQ(PixelOf(shot, 50, 100), Grey);
  // A document wider than the view by less than a bar takes both bars.
  Document->Adjust(290, 190, 72, TTesselColorMode::RGB8);
  // Detaching and re-attaching the document makes the viewer lay out again for the adjusted size.
  Viewer->SetDocument(nullptr);
  Viewer->SetDocument(Document.get());
  // 290x190 fits inside 301x200, so there are still no bars.
  EXPECT_EQ(Viewer->GetViewportRect(), (TRect{0, 0, 301, 200}));
  Document->Adjust(310, 190, 72, TTesselColorMode::RGB8);
  Viewer->SetDocument(nullptr);
  Viewer->SetDocument(Document.get());
  // At 310 wide the horizontal bar takes 17 rows, leaving 183, which is less than 190, so the
  // vertical bar takes 17 columns too.
  EXPECT_EQ(Viewer->GetViewportRect(), (TRect{0, 0, 301 - 17, 200 - 17}));
  // Scrolling a larger document moves it under the viewport.
  Viewer->Scroll(5, 0);
  // Scrolling by 5 leaves the horizontal offset at -5.
  EXPECT_FLOAT_EQ(Viewer->OffsetHorz(), -5);
}

TEST_F(ImageViewerTest, ExpandedViewportScrollsUntil150PixelsRemain) {
  MakeDocument(1000, 1000, 1000);
  Rotating = std::make_unique<TTesselImageRotatingViewer>();
  Rotating->resize(800, 600);
  Rotating->SetDocument(Document.get());
  Rotating->grab();  // delivers the pending resize
  // The expansion is the view size less 150 on each axis: 800 - 150 = 650 and 600 - 150 = 450.
  EXPECT_EQ(Rotating->GetViewportExpansion(), (TSize{650, 450}));
  Rotating->ScrollBars()->HScroll()->setValue(0);
  Rotating->ScrollBars()->VScroll()->setValue(0);
  // With the bar at its start the document's left edge sits at 650, leaving 150 of its pixels in
  // the 800-wide view.
  EXPECT_FLOAT_EQ(Rotating->OffsetHorz(), 650);
  Rotating->CenterViewport();
  // The document centre (500,500) must land at the viewport centre within one pixel.
  const TPoint centre = Rotating->BitmapToControl(TPoint{500, 500}, TRectRounding::Closest);
  const TRect v = Rotating->GetViewportRect();
  EXPECT_NEAR(centre.X, v.Width() / 2, 1);
  EXPECT_NEAR(centre.Y, v.Height() / 2, 1);
}

TEST_F(ImageViewerTest, AnglesAreKeptModulo360AndPointsTurnBack) {
  MakeDocument(400, 200, 400);
  Rotating = std::make_unique<TTesselImageRotatingViewer>();
  Rotating->resize(500, 500);
  Rotating->SetDocument(Document.get());
  // 450 degrees is reduced to 90.
  Rotating->SetAngle(450);
  EXPECT_EQ(Rotating->Angle(), 90);
  // At 90 degrees a wide document is narrower than wide on screen.
  EXPECT_LT(Rotating->RotationOversize().X, 0);
  EXPECT_GT(Rotating->RotationOversize().Y, 0);
  Rotating->SetAngle(-90);
  // -90 is kept as it is, not turned into 270.
  EXPECT_EQ(Rotating->Angle(), -90);
  Rotating->SetAngle(30);
  const TPoint p{123, 234};
  // RotateViewportPoint and ControlToViewport undo each other within one pixel at 30 degrees.
  const TPoint back = Rotating->ControlToViewport(Rotating->RotateViewportPoint(p));
  EXPECT_NEAR(back.X, p.X, 1);
  EXPECT_NEAR(back.Y, p.Y, 1);
  TRect r{0, 0, 400, 200};
  Rotating->ImageToViewport(r);
  // At 30 degrees the box around the turned 400x200 rectangle is larger than it on both axes.
  EXPECT_GT(r.Width(), 400);  // the bounding box of the turned rectangle
  EXPECT_GT(r.Height(), 200);
  Rotating->SetAngle(0);
  // At angle 0 the rotation leaves points unchanged.
  EXPECT_EQ(Rotating->RotateViewportPoint(p), p);
}

TEST_F(ImageViewerTest, ARotatedViewShowsTheTurnedDocumentOverSquaresAndBackground) {
  MakeDocument(200, 150, 150);
  Rotating = std::make_unique<TTesselImageRotatingViewer>();
  Rotating->resize(400, 400);
  Rotating->SetDocument(Document.get());
  Rotating->SetAngle(30);
  Rotating->CenterViewport();
  const QImage shot = Rotating->grab().toImage();
  const TRect v = Rotating->GetViewportRect();
  // The offsets rounded to whole pixels give the origin that the checkerboard cells are counted
  // from.
  const TPoint origin{int32_t(std::nearbyint(Rotating->OffsetHorz())), int32_t(std::nearbyint(Rotating->OffsetVert()))};
  int red = 0, squares = 0, background = 0;
  // Every 7th pixel is mapped back to document coordinates and compared with what should be drawn
  // there.
  for (int y = 0; y < v.Height(); y += 7)
    for (int x = 0; x < v.Width(); x += 7) {
      const TPoint d = Rotating->ControlToBitmap(TPoint{x, y}, TRectRounding::Closest);
      const uint32_t p = PixelOf(shot, x, y);
      // Points within 2 document pixels of an edge or of the split at 150 are skipped, since
      // rounding along the turned edge can put either colour there.
      const bool edge = std::abs(d.X) <= 2 || std::abs(d.X - 200) <= 2 || std::abs(d.Y) <= 2 ||
                        std::abs(d.Y - 150) <= 2 || std::abs(d.X - 150) <= 2;
      if (edge) continue;
      if (d.X < 0 || d.Y < 0 || d.X >= 200 || d.Y >= 150) {
        EXPECT_EQ(p, Grey) << x << "," << y;
        ++background;
      } else if (d.X < 150) {
        EXPECT_EQ(p, Red) << x << "," << y;
        ++red;
      } else {
        // The checkerboard is not turned: its cells are laid out in screen pixels from the rounded
        // origin.
        EXPECT_EQ(p, SquareAt(x, y, origin.X, origin.Y)) << x << "," << y;
        ++squares;
      }
    }
  // The minimum counts make sure each region was actually sampled.
  EXPECT_GT(red, 100);
  EXPECT_GT(squares, 20);
  EXPECT_GT(background, 100);
}

TEST_F(ImageViewerTest, ARotationWithoutScrollRangeKeepsTheBarsAtTheirStart) {
  MakeDocument(50, 50, 50);
  Rotating = std::make_unique<TTesselImageRotatingViewer>();
  // With no options, a 50x50 document in a 300x300 view gives the bars a maximum of 0.
  Rotating->SetOptions(0);
  Rotating->resize(300, 300);
  Rotating->SetDocument(Document.get());
  ASSERT_EQ(Rotating->ScrollBars()->HScroll()->maximum(), 0);
  Rotating->SetAngle(45);
  // Turning by 45 degrees must leave both bars at 0.
  EXPECT_EQ(Rotating->ScrollBars()->HScroll()->value(), 0);
  EXPECT_EQ(Rotating->ScrollBars()->VScroll()->value(), 0);
}

TEST_F(ImageViewerTest, GuidesTurnWithTheView) {
  MakeDocument(200, 200, 200);
  TTesselGrid& grid = *Document->Grid();
  grid.SetElements(GridElementBit(TTesselGridElement::Guides));
  grid.SetGuidesColor(TColorRGB8{255, 0, 0});
  Document->Guides()->Add(TTesselGuideOrientation::Horizontal, 100);
  Rotating = std::make_unique<TTesselImageRotatingViewer>();
  Rotating->resize(400, 400);
  Rotating->SetDocument(Document.get());
  Rotating->Overlays()->Add<TTesselGridGuidesOverlay>();
  Rotating->SetAngle(30);
  Rotating->CenterViewport();
  const QImage shot = Rotating->grab().toImage();
  // Points of the guide line, turned with the document.
  int onLine = 0;
  for (int x : {40, 80, 120, 160}) {
    // Each point of the guide is mapped through the turned transform to where the line must be
    // drawn.
    const TPoint p = Rotating->BitmapToControl(TPoint{x, 100}, TRectRounding::Closest);
    bool found = false;
    // A 3x3 neighbourhood allows for the rounding of the turned line.
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx) found = PixelOf(shot, p.X + dx, p.Y + dy) == 0xFF0000FFu;
    onLine += found;
  }
  EXPECT_EQ(onLine, 4);
}

}  // namespace
}  // namespace velvorin
