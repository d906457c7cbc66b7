/*
 * Drives TTesselImage controls by grabbing their widget and checking pixels against the document,
 * checkerboard and background colours. It also covers coordinate transforms, scale limits, repaint
 * and projection-rebuild requests, overlays and the asynchronous rebuild queue. Each test builds a
 * document with MakeDocument first. Show then creates the control, gives it the document and sets
 * scale and offsets. TearDown frees the control before the fixture frees the document it points
 * to.
 */
#include "tessel/display/Image.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <atomic>

#include "platform/Thread.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/MarchingAnts.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class ImageControlTest : public DisplayTest {
 protected:
  // The control goes first because it holds a raw pointer to Document, which DisplayTest::TearDown
  // frees.
  void TearDown() override {
    Image.reset();
    DisplayTest::TearDown();
  }
  // Each call makes a new control, so a loop can call it again; assigning the unique_ptr destroys
  // the previous control.
  void Show(int32_t Width, int32_t Height, float Scale, float OffsetX = 0, float OffsetY = 0) {
    Image = std::make_unique<TTesselImage>();
    // Only ProjectionLevels is set, and it replaces whatever options the control started with.
    Image->SetOptions(ImageBoxOptionBit(TTesselImageBoxOption::ProjectionLevels));
    Image->resize(Width, Height);
    Image->SetDocument(Document.get());
    Image->SetScale(Scale);
    Image->SetOffsetHorz(OffsetX);
    Image->SetOffsetVert(OffsetY);
  }
  // grab renders the widget offscreen, so each call paints the whole control without a window
  // system.
  QImage Grab() { return Image->grab().toImage(); }

  std::unique_ptr<TTesselImage> Image;
};

TEST_F(ImageControlTest, LayersShowOverSquaresAndBackgroundAtEveryZoom) {
  MakeDocument(800, 600, 400);
  // The scales cover a reduced level (0.125), identity, a fractional zoom and a high zoom.
  for (float scale : {0.125f, 1.0f, 3.7f, 32.0f}) {
    SCOPED_TRACE(scale);
    Show(320, 240, scale, 5, 7);
    const QImage shot = Grab();
    // GetBitmapRect is the document's rectangle in control pixels, so the probes are taken
    // relative to it.
    const TRect b = Image->GetBitmapRect();
    // Inside the red half, inside the transparent half, outside the document.
    const int redX = b.Left + 1, y = b.Top + 1;
    EXPECT_EQ(PixelOf(shot, redX, y), Red);
    // Document column 401 is one past the split at 400, so clearX lands in the transparent half.
    // At scale 32 it lies beyond the 320-wide control and the check is skipped.
    const int clearX = b.Left + int(401 * scale) + 1;
    if (clearX < 320) {
      EXPECT_EQ(PixelOf(shot, clearX, y), SquareAt(clearX, y, 5, 7));
    }
    // The background below the document is checked only when the scaled document ends above the
    // bottom edge. At 0.125 the document is 600 * 0.125 = 75 rows tall plus the offset of 7.
    if (b.Bottom < 240) {
      EXPECT_EQ(PixelOf(shot, 2, 239), Grey);
    }
    if (b.Right < 320) {
      EXPECT_EQ(PixelOf(shot, 319, 3), Grey);
    }
    // With offsets 5 and 7, pixel (2,2) lies above and left of the document at every scale.
    EXPECT_EQ(PixelOf(shot, 2, 2), Grey);  // above and left of the offset document
  }
}

// The screen takes the buffer as it is, opaque: a pixel an overlay left translucent
// shows premultiplied over black, not blended over whatever the screen held before.
TEST_F(ImageControlTest, TheScreenShowsTheBufferOpaque) {
  MakeDocument(80, 60, 40);
  Show(80, 60, 1);
  // The paint-buffer callback writes into the back buffer after the document is drawn, so these
  // pixels reach the screen as written.
  Image->SetOnPaintBuffer([this](QObject*) {
    // Half-alpha red shows as 0xFF800000: its channels as stored, with the alpha made opaque.
    TTesselBackBufferHelper::SetPixel(*Image->Buffer(), 50, 5, 0x80FF0000u);
    // Alpha zero with white colour bits shows as black, not white.
    TTesselBackBufferHelper::SetPixel(*Image->Buffer(), 51, 5, 0x00FFFFFFu);
  });
  // A second grab repeats the checks, so repainting over an existing screen image gives the same
  // pixels.
  for (int i = 0; i < 2; ++i) {
    const QImage shot = Grab();
    EXPECT_EQ(PixelOf(shot, 5, 5), Red);
    EXPECT_EQ(PixelOf(shot, 50, 5), 0xFF800000u);
    EXPECT_EQ(PixelOf(shot, 51, 5), 0xFF000000u);
    // Column 52 was not written and still shows the checkerboard of the transparent half.
    EXPECT_EQ(PixelOf(shot, 52, 5), SquareAt(52, 5));
  }
}

TEST_F(ImageControlTest, NoDocumentShowsOnlyTheBackground) {
  // There is no document and no Show: the control paints only its background colour, corner to
  // corner.
  Image = std::make_unique<TTesselImage>();
  Image->resize(50, 40);
  Image->SetBackgroundColor(0xFF102030u);
  const QImage shot = Image->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 0, 0), 0xFF102030u);
  EXPECT_EQ(PixelOf(shot, 49, 39), 0xFF102030u);
}

TEST_F(ImageControlTest, SquareSizesAndScaleLimits) {
  MakeDocument(100, 100, 0);
  Show(120, 120, 1);
  Image->SetSquaresSize(TTesselImageSquaresSize::Large);
  QImage shot = Grab();
  // Large squares are 16 pixels wide: columns 0 to 15 are dark and column 16 starts light.
  EXPECT_EQ(PixelOf(shot, 15, 0), SquareDark);
  EXPECT_EQ(PixelOf(shot, 16, 0), SquareLight);
  Image->SetSquaresSize(TTesselImageSquaresSize::None);
  shot = Grab();
  // With None the test still sees the pattern alternate, here on every pixel.
  EXPECT_EQ(PixelOf(shot, 0, 0), SquareDark);
  EXPECT_EQ(PixelOf(shot, 1, 0), SquareLight);
  int changes = 0;
  Image->SetOnScaleChange([&](QObject*) { ++changes; });
  // Scale 0 is clamped to the minimum 0.001, and that change fires the event once.
  Image->SetScale(0);
  EXPECT_FLOAT_EQ(Image->Scale(), 0.001f);
  // 0.0001 clamps to the same 0.001, so no second change event is counted.
  Image->SetScale(0.0001f);
  EXPECT_EQ(changes, 1);
  Image->SetScale(0.01f);
  // At scale 0.01 a 10x10 document would be 0.1 pixels across; GetBitmapSize keeps it at least
  // 1x1.
  Document->Adjust(10, 10, 72, TTesselColorMode::RGB8);
  EXPECT_EQ(Image->GetBitmapSize(), (TSize{1, 1}));
}

TEST_F(ImageControlTest, CoordinatesRoundAsAskedAndTheTransformSurvivesExtremes) {
  MakeDocument(100, 80, 50);
  Show(200, 200, 2.5f, 10, 20);
  // 3 * 2.5 + 10 = 17.5 and 3 * 2.5 + 20 = 27.5, so Closest and Outside give (18,28) and Inside
  // gives (17,27).
  EXPECT_EQ(Image->BitmapToControl(TPoint{3, 3}, TRectRounding::Closest), (TPoint{18, 28}));
  EXPECT_EQ(Image->BitmapToControl(TPoint{3, 3}, TRectRounding::Inside), (TPoint{17, 27}));
  EXPECT_EQ(Image->BitmapToControl(TPoint{3, 3}, TRectRounding::Outside), (TPoint{18, 28}));
  // Back from (18,28): (18 - 10) / 2.5 = 3.2 and (28 - 20) / 2.5 = 3.2, which Inside turns into
  // (3,3).
  EXPECT_EQ(Image->ControlToBitmap(TPoint{18, 28}, TRectRounding::Inside), (TPoint{3, 3}));
  TRect r{1, 1, 3, 3};
  Image->ImageToViewport(r);
  // Rectangle edges round outward: left 1 * 2.5 + 10 = 12.5 becomes 12, right 3 * 2.5 + 10 = 17.5
  // becomes 18.
  EXPECT_EQ(r, (TRect{12, 22, 18, 28}));
  // A large document at high zoom: the fixed-point scale is computed in 64 bits.
  Document->Adjust(60000, 60000, 72, TTesselColorMode::RGB8);
  Image->SetScale(64);
  // Invalidating and then updating makes the cached transform be recomputed from the new document
  // size and scale.
  Image->InvalidateCoordXForm();
  Image->UpdateCoordXForm();
  // ScaleX is 16.16 fixed point: 64 * 65536 = 4194304.
  EXPECT_EQ(Image->CachedXForm().ScaleX, 64 * 65536);
  // A control without size maps nothing: the identity, no division by zero.
  Image->resize(0, 0);
  Image->InvalidateCoordXForm();
  Image->UpdateCoordXForm();
  EXPECT_EQ(Image->CachedXForm(), IdentityCoordXForm());
}

TEST_F(ImageControlTest, RepaintRequestsGatherAndInvalidateWaitsForARepaint) {
  // SplitX equals the width, so the whole layer starts red.
  auto* layer = MakeDocument(200, 100, 200);
  Show(200, 100, 1);
  // The first grab builds the projection from the red layer before the pixels change under it.
  Grab();
  Paint<TColorRGBA8>(*layer->Pixel(), [](int, int) { return TColorRGBA8{255, 0, 0, 255}; });
  Image->Invalidate(TRect{0, 0, 10, 10});
  int rebuilt = 0;
  // The callback is installed after Invalidate, so every event counted comes from the Rebuild
  // calls below.
  Image->SetOnProjectionRebuild([&](QObject*) { ++rebuilt; });
  // RebuildNoEvent rebuilds and repaints the area without raising the projection-rebuild event.
  Image->Rebuild(TRect{0, 0, 10, 10}, RebuildRepaint | RebuildNoEvent);
  EXPECT_EQ(rebuilt, 0);
  Image->Rebuild(TRect{20, 0, 30, 10}, RebuildRepaint);
  EXPECT_EQ(rebuilt, 1);
  // An empty rectangle raises no event.
  Image->Rebuild(TRect{}, RebuildRepaint);
  EXPECT_EQ(rebuilt, 1);
  const QImage shot = Grab();
  // Both rebuilt areas show the new layer colour instead of the starting red.
  EXPECT_EQ(PixelOf(shot, 5, 5), 0xFF0000FFu);
  EXPECT_EQ(PixelOf(shot, 25, 5), 0xFF0000FFu);
}

TEST_F(ImageControlTest, AZoomedOutViewShowsNoStaleTileAfterASmallEdit) {
  auto* layer = MakeDocument(800, 600, 800);
  Show(120, 90, 0.125f);
  // At 1/8 scale, view column 64 covers document columns 512 to 519.
  ASSERT_EQ(PixelOf(Grab(), 64, 1), Red);
  // Two pixels across a tile edge of every reduced level.
  Paint<TColorRGBA8>(*layer->Pixel(), [](int X, int) {
    return (X == 511 || X == 512) ? TColorRGBA8{255, 0, 0, 255} : TColorRGBA8{0, 0, 255, 255};
  });
  // Invalidate and Repaint cover only document columns 511 and 512, given in image coordinates.
  Image->Invalidate(TRect{511, 0, 513, 600});
  Image->Repaint(TRect{511, 0, 513, 600}, TTesselImageCoordinates::Image);
  const QImage shot = Grab();
  // Column 64 shows the edit while column 63 stays red, so the reduced level took the change
  // across the tile edge and shows no stale tile.
  EXPECT_EQ(PixelOf(shot, 64, 1), 0xFF0000FFu);
  EXPECT_EQ(PixelOf(shot, 63, 1), Red);
}

TEST_F(ImageControlTest, GridGuidesAndAntsDrawInTheirColours) {
  MakeDocument(200, 150, 200);
  TTesselGrid& grid = *Document->Grid();
  grid.SetElements(GridElementBit(TTesselGridElement::Grid) | GridElementBit(TTesselGridElement::Guides));
  grid.SetGridSize(50);
  grid.SetGridColor(TColorRGB8{0, 255, 0});
  grid.SetGuidesColor(TColorRGB8{255, 0, 0});
  Document->Guides()->Add(TTesselGuideOrientation::Vertical, 30);
  Document->Guides()->Add(TTesselGuideOrientation::Horizontal, 120);
  TTesselSelection* selection = Document->Selection();
  selection->CreateMask(200, 150);
  Paint<uint8_t>(*selection->Mask(), [](int X, int Y) { return (X >= 60 && X < 100 && Y >= 60 && Y < 100) ? 255 : 0; });
  // MaskChanged is called here before any control exists; Show later attaches the control to the
  // finished mask.
  selection->MaskChanged();
  Show(240, 180, 1, 10, 10);
  Image->Overlays()->Add<TTesselGridGuidesOverlay>();
  const QImage shot = Grab();
  // With offsets 10,10 at scale 1, document coordinate c is view pixel c + 10, so guide x 30 is
  // column 40.
  EXPECT_EQ(PixelOf(shot, 40, 5 + 10), 0xFF0000FFu);       // guide x 30
  EXPECT_EQ(PixelOf(shot, 5 + 10, 130), 0xFF0000FFu);      // guide y 120
  EXPECT_EQ(PixelOf(shot, 60, 30), 0xFF00FF00u);           // grid x 50
  EXPECT_EQ(PixelOf(shot, 30, 110), 0xFF00FF00u);          // grid y 100
  EXPECT_EQ(PixelOf(shot, 5, 5), Grey);                    // no line outside the document
  // The selection edge at x 60 carries ant pixels, black or white, in pattern order.
  int black = 0, white = 0;
  // Rows 72 to 107 are document rows 62 to 97 along the selection's left edge at column 70, which
  // leaves out the corners.
  for (int y = 72; y < 108; ++y) {
    const uint32_t p = PixelOf(shot, 70, y);
    black += p == 0xFF000000u;
    white += p == 0xFFFFFFFFu;
  }
  EXPECT_GT(black, 10);
  EXPECT_GT(white, 10);
  // Column 71 is document column 61, inside the selection, where only the layer's red shows.
  EXPECT_EQ(PixelOf(shot, 71, 80), Red);  // inside the selection the layer shows
}

TEST_F(ImageControlTest, AsyncRebuildsRepaintOnTheMainThreadAndSurviveFailures) {
  auto* layer = MakeDocument(200, 100, 200);
  Show(200, 100, 1);
  Grab();
  std::atomic<int> rebuilt{0};
  Image->SetOnProjectionRebuild([&](QObject*) { ++rebuilt; });
  Paint<TColorRGBA8>(*layer->Pixel(), [](int, int) { return TColorRGBA8{0, 255, 0, 255}; });
  // Four whole-document async rebuilds, each counted once its job has run.
  for (int i = 0; i < 4; ++i) Image->Rebuild(TRect{0, 0, 200, 100}, RebuildAsync | RebuildRepaint);
  // The wait lasts until the queue reports no jobs left.
  WaitServing([&] { return Image->RebuildQueue()->JobCount() == 0; });
  EXPECT_EQ(rebuilt.load(), 4);
  EXPECT_EQ(PixelOf(Grab(), 100, 50), 0xFF00FF00u);
  // A snapshot of another size than the projection fails; the worker lives on.
  TTesselDocument other(nullptr, 100, 50, 72, TTesselColorMode::RGB8);
  // A job made for a 100x50 document is given to the queue of a 200x100 projection; the mismatch
  // is logged instead of rebuilt.
  TTesselImageRebuildJob job = TTesselImageRebuildJob::Create(&other, TRect{0, 0, 10, 10}, RebuildRepaint);
  job.RebuildRect = TRect{0, 0, 10, 10};
  Image->RebuildQueue()->AddJob(std::move(job));
  WaitServing([&] { return Image->RebuildQueue()->JobCount() == 0; });
  const std::vector<std::string> lines = Logger->Snapshot();
  ASSERT_FALSE(lines.empty());
  // The failure message is the last log line.
  EXPECT_NE(lines.back().find("UserData is not the same as Pyramid data"), std::string::npos);
  Image->Rebuild(TRect{0, 0, 10, 10}, RebuildAsync);
  WaitServing([&] { return Image->RebuildQueue()->JobCount() == 0; });
  // A normal rebuild after the failure still runs and raises the fifth event, so the worker kept
  // going.
  EXPECT_EQ(rebuilt.load(), 5);
  // Stop with work queued returns.
  for (int i = 0; i < 3; ++i) Image->Rebuild(TRect{0, 0, 200, 100}, RebuildAsync | RebuildRepaint);
  // Clearing the document stops the queue and returns, even with three jobs still pending.
  Image->SetDocument(nullptr);
  EXPECT_FALSE(Image->RebuildQueue()->Started());
}

}  // namespace
}  // namespace velvorin
