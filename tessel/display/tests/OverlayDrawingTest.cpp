/*
 * Covers the back-buffer drawing helpers used by overlays: lines, pixel modes, rectangles,
 * ellipses, curves and image conversion. It also tests mask outline tracing, the marching-ant
 * stripe pattern, an event wait that can serve the main thread, and the grid and guides overlay
 * drawn in a control. BufferDrawingTest gives each test a 20x20 RGBA8 buffer cleared to opaque
 * black. Count tallies the pixels of one colour over the whole buffer.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <chrono>
#include <thread>

#include "platform/Thread.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Event.h"
#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/Image.h"
#include "tessel/display/MarchingAnts.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using H = TTesselBackBufferHelper;

class BufferDrawingTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Buffer.SetSize(20, 20, TTesselColorFormat::RGBA8);
    // An opaque black start makes every drawn colour countable.
    H::Clear(Buffer, 0xFF000000u);
  }
  int Count(uint32_t Colour) {
    int n = 0;
    for (int y = 0; y < Buffer.Height(); ++y)
      for (int x = 0; x < Buffer.Width(); ++x) n += H::GetPixel(Buffer, x, y) == Colour;
    return n;
  }
  TTesselBackBuffer Buffer;
};

TEST_F(BufferDrawingTest, LinesLeaveOutTheirEndUnlessAsked) {
  // With the end left out, a zero-length line draws nothing; with it included, it draws one pixel.
  H::Line(Buffer, 5, 5, 5, 5, 0xFFFFFFFFu, TTesselDrawMode::Copy, false);
  EXPECT_EQ(Count(0xFFFFFFFFu), 0);
  H::Line(Buffer, 5, 5, 5, 5, 0xFFFFFFFFu, TTesselDrawMode::Copy, true);
  EXPECT_EQ(Count(0xFFFFFFFFu), 1);
  H::Clear(Buffer, 0xFF000000u);
  H::Line(Buffer, 10, 2, 2, 2, 0xFF00FF00u, TTesselDrawMode::Copy, false);
  // Right to left from 10 to 2 without the end gives columns 10 down to 3, which is 8 pixels.
  EXPECT_EQ(Count(0xFF00FF00u), 8);
  EXPECT_EQ(H::GetPixel(Buffer, 3, 2), 0xFF00FF00u);
  EXPECT_EQ(H::GetPixel(Buffer, 2, 2), 0xFF000000u);
  // A segment far outside is clipped, not walked.
  H::Line(Buffer, -2000000000, 7, 2000000000, 7, 0xFF0000FFu, TTesselDrawMode::Copy, false);
  // The clipped line sets 19 of the 20 pixels of row 7.
  EXPECT_EQ(Count(0xFF0000FFu), 19);
  H::Line(Buffer, 0, 0, 19, 9, 0xFFFF0000u, TTesselDrawMode::Copy, true);
  // With the end included, the diagonal reaches its end pixel exactly.
  EXPECT_EQ(H::GetPixel(Buffer, 19, 9), 0xFFFF0000u);
}

TEST_F(BufferDrawingTest, PixelModes) {
  struct TCase {
    uint32_t Dst, Colour;
    TTesselDrawMode Mode;
    uint32_t Expected;
  };
  const TCase cases[] = {
      {0x80800000u, 0, TTesselDrawMode::Invert, 0x80FFFFFFu},
      {0xFFFF0080u, 0, TTesselDrawMode::Invert, 0xFF00FFFFu},
      {0xFF123456u, 0x00FFFFFFu, TTesselDrawMode::Blend, 0xFF123456u},
      {0x00123456u, 0x40FFFFFFu, TTesselDrawMode::Blend, 0x40FFFFFFu},
      {0xFF000000u, 0x80FFFFFFu, TTesselDrawMode::Blend, 0xFF7F7F7Fu},
      {0x12345678u, 0x00ABCDEFu, TTesselDrawMode::Copy, 0x00ABCDEFu},
  };
  // Blending alpha 0 leaves the destination, and blending onto a fully transparent destination
  // gives the source. Half-alpha white over opaque black gives 0x7F in each channel. Copy writes
  // colour and alpha as given, even alpha 0.
  for (const TCase& c : cases) {
    H::SetPixel(Buffer, 1, 1, c.Dst);
    H::DrawPixel(Buffer, 1, 1, c.Colour, c.Mode);
    EXPECT_EQ(H::GetPixel(Buffer, 1, 1), c.Expected) << std::hex << c.Dst << " " << c.Colour;
  }
}

TEST_F(BufferDrawingTest, RectanglesEllipsesAndCurvesStayInside) {
  // The fill is clipped to 0..4 on both axes: 5 x 5 = 25 pixels.
  H::FillRect(Buffer, -10, -10, 5, 5, 0xFF00FF00u);
  EXPECT_EQ(Count(0xFF00FF00u), 25);
  // Zero width (left equals right) fills nothing.
  H::FillRect(Buffer, 3, 3, 3, 9, 0xFF0000FFu);
  EXPECT_EQ(Count(0xFF0000FFu), 0);
  // A zero-size ellipse draws nothing.
  H::Ellipse(Buffer, 4, 4, 4, 4, 0xFFFFFFFFu, TTesselDrawMode::Copy, false);
  EXPECT_EQ(Count(0xFFFFFFFFu), 0);
  H::Ellipse(Buffer, 5, 5, 15, 15, 0xFFFFFFFFu, TTesselDrawMode::Copy, false);
  // Only the outline is drawn: (15,10) on its right side is set and the centre (10,10) stays
  // black.
  EXPECT_EQ(H::GetPixel(Buffer, 15, 10), 0xFFFFFFFFu);
  EXPECT_EQ(H::GetPixel(Buffer, 10, 10), 0xFF000000u);
  // With its end included, the curve reaches (19,19).
  H::Bezier(Buffer, 0, 19, 0, 0, 19, 0, 19, 19, 0xFFFF0000u, TTesselDrawMode::Copy, true);
  EXPECT_EQ(H::GetPixel(Buffer, 19, 19), 0xFFFF0000u);
  H::FrameRect(Buffer, -5, -5, 30, 30, 0xFF0000FFu, TTesselDrawMode::Copy, false);
  EXPECT_EQ(Count(0xFF0000FFu), 0);  // all four sides lie outside
  // An empty buffer gives a null QImage; otherwise the image carries the buffer's pixels.
  EXPECT_TRUE(H::CreateImage(TTesselBackBuffer()).isNull());
  EXPECT_EQ(H::CreateImage(Buffer).pixel(19, 19), 0xFFFF0000u);
}

// One table row: mask size, selected pixels, their value and the expected segments in trace order.
struct TSegCase {
  const char* Name;
  int W, H;
  std::vector<std::pair<int, int>> Selected;
  uint8_t Value;
  std::vector<TBoundSeg> Expected;
};

class OutlineTest : public DisplayTest {};

TEST_F(OutlineTest, TracedBoundaries) {
  const TSegCase cases[] = {
      {"one pixel", 8, 8, {{3, 4}}, 255,
       {{3, 4, 4, 4, true, true}, {3, 4, 3, 5, true, true}, {4, 4, 4, 5, false, true}, {3, 5, 4, 5, false, true}}},
      {"value 128 is not selected", 8, 8, {{3, 4}}, 128, {}},
      {"value 129 is", 4, 4, {{0, 0}}, 129,
       {{0, 0, 1, 0, true, true}, {0, 0, 0, 1, true, true}, {1, 0, 1, 1, false, true}, {0, 1, 1, 1, false, true}}},
  };
  for (const TSegCase& c : cases) {
    TTesselBitmap mask;
    mask.SetSize(c.W, c.H, TTesselColorFormat::Gray8);
    const TSegCase* cc = &c;
    Paint<uint8_t>(mask, [cc](int X, int Y) {
      for (auto [sx, sy] : cc->Selected)
        if (sx == X && sy == Y) return cc->Value;
      return uint8_t(0);
    });
    // At threshold 128, value 128 yields no segments and 129 does, so a pixel counts only above
    // the threshold.
    EXPECT_EQ(TraceMaskOutline(mask, 128), c.Expected) << c.Name;
  }
  TTesselBitmap full;
  // A 16-bit mask with every pixel at 32768 counts as fully selected at threshold 128.
  full.SetSize(70, 3, TTesselColorFormat::Gray16);
  Paint<uint16_t>(full, [](int, int) { return uint16_t(32768); });
  const std::vector<TBoundSeg> border = TraceMaskOutline(full, 128);
  // Four segments: the first is the top edge and the last the bottom edge, both across all 70
  // columns.
  ASSERT_EQ(border.size(), 4u);
  EXPECT_EQ(border.front(), (TBoundSeg{0, 0, 70, 0, true, true}));
  EXPECT_EQ(border.back(), (TBoundSeg{0, 3, 70, 3, false, true}));
}

TEST_F(OutlineTest, StripePatternRepeatsEveryEightPhases) {
  // These cases match white when the sum of the three arguments, each taken modulo 8, is below 4
  // modulo 8. For example 0 is white, 4 is not and 7 + 5 + 7 = 19 gives 3, white.
  EXPECT_TRUE(MarchingAntWhite(0, 0, 0));
  EXPECT_FALSE(MarchingAntWhite(4, 0, 0));
  EXPECT_FALSE(MarchingAntWhite(0, 0, 4));
  EXPECT_FALSE(MarchingAntWhite(-1, -3, 0));  // offsets taken modulo 8: (7 + 5) mod 8 = 4
  EXPECT_TRUE(MarchingAntWhite(-1, -3, 7));
}

TEST(TesselEvent, WaitsAndServesTheMainThreadMeanwhile) {
  DisplayApplication();
  TTesselEvent plain(TTesselEventWaitMode::Default);
  // An unset event times out at once for 0; once set it stays signalled for later waits, infinite
  // ones included.
  EXPECT_EQ(plain.WaitFor(0), TWaitResult::wrTimeout);
  plain.SetEvent();
  EXPECT_EQ(plain.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(plain.WaitFor(TesselInfiniteTimeout), TWaitResult::wrSignaled);
  // A worker that needs the main thread before it can set the event.
  TTesselEvent pumping(TTesselEventWaitMode::Synchronize);
  bool served = false;
  std::thread worker([&] {
    Synchronize([&] { served = true; });
    pumping.SetEvent();
  });
  EXPECT_EQ(pumping.WaitFor(5000), TWaitResult::wrSignaled);
  worker.join();
  EXPECT_TRUE(served);
  TTesselEvent never(TTesselEventWaitMode::SynchronizeDelayed);
  const auto start = std::chrono::steady_clock::now();
  // With nothing to set it, a SynchronizeDelayed wait lasts out its timeout: at least 600 of the
  // 650 ms.
  EXPECT_EQ(never.WaitFor(650), TWaitResult::wrTimeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
}

class GridOverlayTest : public DisplayTest {
 protected:
  void TearDown() override {
    Image.reset();
    DisplayTest::TearDown();
  }
  // Each call builds a new control, adds the grid and guides overlay after scale and offsets are
  // set, and returns one grab.
  QImage Show(float Scale, float OX, float OY) {
    Image = std::make_unique<TTesselImage>();
    Image->resize(300, 260);
    Image->SetDocument(Document.get());
    Image->SetScale(Scale);
    Image->SetOffsetHorz(OX);
    Image->SetOffsetVert(OY);
    Image->Overlays()->Add<TTesselGridGuidesOverlay>();
    return Image->grab().toImage();
  }
  std::unique_ptr<TTesselImage> Image;
};

TEST_F(GridOverlayTest, GuidesSpanTheViewAndTheGridStartsAtTheEdges) {
  MakeDocument(100, 100, 0);
  TTesselGrid& grid = *Document->Grid();
  grid.SetElements(GridElementBit(TTesselGridElement::Guides) | GridElementBit(TTesselGridElement::Grid));
  grid.SetGuidesColor(TColorRGB8{255, 0, 0});
  grid.SetGridColor(TColorRGB8{0, 255, 0});
  Document->Guides()->Add(TTesselGuideOrientation::Vertical, 40);
  const QImage shot = Show(2, 10, 20);
  // Guide x 40 at scale 2 with offset 10 is column 90, and it spans all 260 view rows, beyond the
  // document's rows 20 to 219.
  for (int y : {1, 100, 258}) EXPECT_EQ(PixelOf(shot, 90, y), 0xFF0000FFu) << y;
  // Grid lines start at the document's left edge: column 10 is x 0, 40 is x 15 and 190 is x 90,
  // while column 210, the right edge at x 100, has none.
  EXPECT_EQ(PixelOf(shot, 10, 25), 0xFF00FF00u);   // x 0
  EXPECT_EQ(PixelOf(shot, 40, 25), 0xFF00FF00u);   // x 15
  EXPECT_EQ(PixelOf(shot, 190, 25), 0xFF00FF00u);  // x 90
  EXPECT_NE(PixelOf(shot, 210, 25), 0xFF00FF00u);  // no line at 100
}

TEST_F(GridOverlayTest, ABadGridSizeStillEnds) {
  MakeDocument(50, 50, 0);
  TTesselGrid& grid = *Document->Grid();
  grid.SetElements(GridElementBit(TTesselGridElement::Grid));
  grid.SetGridColor(TColorRGB8{0, 255, 0});
  for (int size : {0, -5}) {
    grid.SetGridSize(size);
    const QImage shot = Show(1, 0, 0);
    // Sizes 0 and -5 still finish drawing and put a line on every pixel row and column.
    EXPECT_EQ(PixelOf(shot, 3, 10), 0xFF00FF00u);  // a line on every pixel row and column
  }
}

TEST_F(GridOverlayTest, PerspectiveFansStayInTheDocumentUnlessExtended) {
  MakeDocument(200, 200, 0);
  TTesselGrid& grid = *Document->Grid();
  grid.SetPerspectiveHColor(TColorRGB8{255, 0, 255});
  grid.SetPerspectivePoint1(TPoint{100, 40});
  grid.SetPerspectivePoint2(TPoint{150, 180});
  grid.SetElements(GridElementBit(TTesselGridElement::Perspective) | GridElementBit(TTesselGridElement::HPerspective));
  QImage shot = Show(1, 20, 20);
  // Counts magenta pixels inside the document area 20..219, or outside it when Outside is true.
  auto count = [&](const QImage& Image, bool Outside) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) {
        const bool inDoc = x >= 20 && x < 220 && y >= 20 && y < 220;
        n += inDoc != Outside && Image.pixel(x, y) == 0xFFFF00FFu;
      }
    return n;
  };
  EXPECT_GT(count(shot, false), 100);
  // Without EPerspective the fan lines stay clipped to the document.
  EXPECT_EQ(count(shot, true), 0);
  grid.SetElements(grid.Elements() | GridElementBit(TTesselGridElement::EPerspective));
  shot = Show(1, 20, 20);
  // EPerspective extends them beyond the document.
  EXPECT_GT(count(shot, true), 0);
  grid.SetElements(GridElementBit(TTesselGridElement::Perspective));
  shot = Show(1, 20, 20);
  // Without HPerspective no lines of that colour are drawn.
  EXPECT_EQ(count(shot, false), 0);
}

}  // namespace
}  // namespace velvorin
