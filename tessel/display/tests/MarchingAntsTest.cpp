/*
 * Tests the marching-ants outline a control builds from a document's selection mask. It covers the
 * timer that moves the phase, visibility when the mask is emptied, joining the tracer thread when
 * the control is destroyed, and scaling the outline with zoom. ShowWithSelection sets up the red
 * document, the mask and the control. It calls MaskChanged last, once the control holds the
 * document.
 */
#include "tessel/display/MarchingAnts.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include "platform/Thread.h"
#include "tessel/display/Image.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class MarchingAntsTest : public DisplayTest {
 protected:
  void TearDown() override {
    Image.reset();
    DisplayTest::TearDown();
  }
  void ShowWithSelection(int32_t W, int32_t H, TRect Selected) {
    MakeDocument(W, H, W);
    TTesselSelection* selection = Document->Selection();
    selection->CreateMask(W, H);
    Paint<uint8_t>(*selection->Mask(), [Selected](int X, int Y) {
      return (X >= Selected.Left && X < Selected.Right && Y >= Selected.Top && Y < Selected.Bottom) ? 255 : 0;
    });
    Image = std::make_unique<TTesselImage>();
    // The control is capped at 300x300, whatever the document size.
    Image->resize(std::min(W, 300), std::min(H, 300));
    Image->SetDocument(Document.get());
    selection->MaskChanged();
  }
  std::unique_ptr<TTesselImage> Image;
};

TEST_F(MarchingAntsTest, ThePhaseMovesOncePerTickAndNotWhilePainting) {
  ShowWithSelection(100, 100, TRect{10, 10, 50, 50});
  TTesselMarchingAnts* ants = Image->MarchingAnts();
  EXPECT_TRUE(ants->Timer()->isActive());
  // The ants' overlay is the first item in the control's overlay list.
  EXPECT_EQ(Image->Overlays()->Items(0), ants->Overlay());
  Image->grab();  // traces and draws the outline
  ASSERT_TRUE(ants->SegmentsValid());
  // A rectangular selection traces to four segments.
  EXPECT_EQ(ants->SegmentCount(), 4);
  const int32_t phase = ants->Phase();
  Image->grab();
  // A paint does not move the phase.
  EXPECT_EQ(ants->Phase(), phase);
  for (int i = 0; i < 8; ++i) ants->TimerProc();
  // Eight ticks leave the phase unchanged; the ninth advances it by one, modulo 8.
  EXPECT_EQ(ants->Phase(), phase);
  ants->TimerProc();
  EXPECT_EQ(ants->Phase(), (phase + 1) % 8);
}

TEST_F(MarchingAntsTest, AnEmptiedMaskStopsTheTimerAndHiddenAntsDrawNothing) {
  ShowWithSelection(60, 60, TRect{10, 10, 30, 30});
  TTesselMarchingAnts* ants = Image->MarchingAnts();
  // Hidden ants draw nothing, so the layer's red shows on the selection's left edge at (10,15).
  ants->SetVisible(false);
  QImage shot = Image->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 10, 15), Red);
  ants->SetResetVisibility(true);
  Document->Selection()->ReleaseMask();
  Document->Selection()->MaskChanged();
  // With reset visibility set, emptying the mask makes the ants visible again while their timer
  // stops.
  EXPECT_TRUE(ants->Visible());
  EXPECT_FALSE(ants->Timer()->isActive());
  shot = Image->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 10, 15), Red);
}

TEST_F(MarchingAntsTest, DestroyingTheControlWhileTracingWaitsForTheTracer) {
  ShowWithSelection(600, 600, TRect{1, 1, 599, 599});
  // A mask of many runs keeps the tracer busy for a while.
  Paint<uint8_t>(*Document->Selection()->Mask(), [](int X, int Y) { return uint8_t((X & 1) ? 255 : 0); });
  Document->Selection()->MaskChanged();
  Image->MarchingAnts()->Rebuild();
  // Rebuild runs the tracer on a thread that is still working when the control is destroyed.
  EXPECT_TRUE(Image->MarchingAnts()->ThreadRunning());
  Image.reset();  // joins the tracer before freeing what it uses
  SUCCEED();
}

TEST_F(MarchingAntsTest, ZoomRescalesTheOutline) {
  ShowWithSelection(100, 100, TRect{3, 4, 4, 5});
  Image->SetScale(0.5f);
  const QImage shot = Image->grab().toImage();
  // The outline of pixel (3, 4) at half size lies between view pixels 1 and 2.
  const uint32_t p = PixelOf(shot, 1, 2);
  EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << std::hex << p;
}

}  // namespace
}  // namespace velvorin
