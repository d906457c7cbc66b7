// The preview panel: scaling the source into the buffer, the checkerboard under the
// preview, zoom, offsets and mouse positions in preview pixels.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <vector>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/PreviewPanel.h"

namespace velvorin {
namespace {

// A source whose pixel (x, y) has blue x, green y, red 7 and full alpha; it counts the
// rows it hands out.
class PreviewPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    FPanel.resize(100, 80);
    Connect({300, 200}, {0, 0, 300, 200});
  }
  void Connect(TSize Size, TRect Clip) {
    FSize = Size;
    FClip = Clip;
    FPanel.OnGetSourceSize = [this] { return FSize; };
    FPanel.OnGetSourceClip = [this] { return FClip; };
    FPanel.OnGetSourceRow = [this](int32_t Y, TQDLPreviewPanelPixel* Data) {
      ++FRowsRead;
      for (int x = 0; x < FSize.Width; ++x) Data[x] = {uint8_t(x), uint8_t(Y), 7, 255};
    };
  }
  const TQDLPreviewPanelPixel& At(QImage& Image, int X, int Y) {
    return reinterpret_cast<const TQDLPreviewPanelPixel*>(Image.constScanLine(Y))[X];
  }

  struct TApp {
    TApp() { testing::TestApplication(); }
  } FApp;
  TQDLPreviewPanel FPanel;
  TSize FSize;
  TRect FClip;
  int FRowsRead = 0;
};

TEST_F(PreviewPanelTest, FittingPicksTheSmallerPercentageAndNeverEnlarges) {
  FPanel.InitPreview();
  EXPECT_EQ(FPanel.Zoom(), 33);  // min(100/300, 80/200) = 33 %
  EXPECT_EQ(FPanel.Buffer().width(), 99);
  EXPECT_EQ(FPanel.Buffer().height(), 66);
  // Nearest neighbour: buffer column 3 shows source column trunc(3 * 300 / 99) = 9.
  EXPECT_EQ(At(FPanel.Buffer(), 3, 0).B, 9);
  Connect({40, 30}, {0, 0, 40, 30});
  FPanel.InitPreview();
  EXPECT_EQ(FPanel.Zoom(), 100);
  EXPECT_EQ(FPanel.Buffer().size(), QSize(40, 30));
}

TEST_F(PreviewPanelTest, AClipSmallerThanThePanelIsCentredOverTheBackground) {
  Connect({300, 200}, {10, 20, 50, 60});
  FPanel.SetColor(0x00102030);  // drawn opaque whatever its alpha
  FPanel.InitPreview();
  FPanel.ResetPreview(false);
  FPanel.DrawPreview();
  EXPECT_EQ(FPanel.Buffer().size(), QSize(40, 40));
  EXPECT_EQ(At(FPanel.Buffer(), 0, 0).B, 10);
  EXPECT_EQ(At(FPanel.Buffer(), 0, 0).G, 20);
  EXPECT_EQ(FPanel.BackBufferOffset(), (TPoint{30, 20}));
  const QImage& back = FPanel.BackBuffer();
  EXPECT_EQ(back.pixel(0, 0), 0xFF102030u);
  EXPECT_EQ(back.pixel(30, 20), 0xFF07140Au);  // source (10, 20) at the preview's corner
}

TEST_F(PreviewPanelTest, TheCheckerboardShowsThroughTransparentPixels) {
  Connect({16, 16}, {0, 0, 16, 16});
  FPanel.OnGetSourceRow = [](int32_t, TQDLPreviewPanelPixel* Data) {
    for (int x = 0; x < 16; ++x) Data[x] = {0, 0, 0, 0};
  };
  FPanel.SetSquares(0xFFC0C0C0, 0xFFFFFFFF, 2);
  FPanel.InitPreview();
  FPanel.ResetPreview(false);
  FPanel.DrawPreview();
  const TPoint o = FPanel.BackBufferOffset();
  const QImage& back = FPanel.BackBuffer();
  EXPECT_EQ(back.pixel(o.X, o.Y), 0xFFFFFFFFu);      // the top-left cell
  EXPECT_EQ(back.pixel(o.X + 4, o.Y), 0xFFC0C0C0u);  // cells are 4 pixels wide
  EXPECT_EQ(back.pixel(o.X + 4, o.Y + 4), 0xFFFFFFFFu);
}

TEST_F(PreviewPanelTest, BlendingFollowsTheEightBitRule) {
  TQDLPreviewPanelPixel d{100, 100, 100, 255};
  BlendPreviewPixel(d, {200, 0, 100, 128});
  EXPECT_EQ(d.B, 150);
  EXPECT_EQ(d.G, 50);
  EXPECT_EQ(d.R, 100);
  TQDLPreviewPanelPixel clear{1, 2, 3, 0};
  BlendPreviewPixel(clear, {9, 9, 9, 255});
  EXPECT_EQ(clear.B, 1);
}

TEST_F(PreviewPanelTest, OffsetsAreClampedInsideTheClipAndZoomedInRowsAreFetchedOnce) {
  FPanel.InitPreview();
  FPanel.SetZoom(200);
  EXPECT_FALSE(FPanel.AutoFit());
  FPanel.SetZoomOffset({-5, 1000});
  const TQDLPreviewPanelScaleInfo s = FPanel.ScaleInfo();
  EXPECT_EQ(FPanel.ZoomOffset(), (TPoint{0, 200 - s.SrcSize.Height}));
  FRowsRead = 0;
  FPanel.ResetPreview(true);
  EXPECT_EQ(FRowsRead, 40);  // 80 buffer rows from 40 source rows
  FPanel.FitPreview();
  EXPECT_TRUE(FPanel.AutoFit());
  EXPECT_EQ(FPanel.ZoomOffset(), (TPoint{0, 0}));
}

TEST_F(PreviewPanelTest, TheDrawHandlerRunsBeforeTheCompositionAndMarkersShow) {
  FPanel.InitPreview();
  FPanel.ResetPreview(false);
  FPanel.OnDrawPreview = [](TQDLPreviewPanel* P) { P->DrawHLine(0, 0xFFFF0000); };
  FPanel.DrawPreview();
  const TPoint o = FPanel.BackBufferOffset();
  EXPECT_EQ(FPanel.BackBuffer().pixel(o.X + 5, o.Y), 0xFFFF0000u);
  FPanel.DrawVLine(-1, 0);  // out of range: skipped
  FPanel.DrawHLine(1000, 0);
}

TEST_F(PreviewPanelTest, MousePositionsStayInsideThePreview) {
  FPanel.InitPreview();
  FPanel.ResetPreview(false);
  FPanel.DrawPreview();
  int x = -1, y = -1;
  FPanel.OnMouseDown = [&](Qt::MouseButton, int32_t X, int32_t Y) {
    x = X;
    y = Y;
  };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 79), QPointF(0, 79), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&FPanel, &press);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 65);  // over the lower margin: the last preview row
}

}  // namespace
}  // namespace velvorin
