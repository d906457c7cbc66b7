#pragma once
// The application object, engine memory and a small engine document for the display
// tests, and pixel reading from grabbed widgets.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "platform/ui/QtApplication.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {

inline TQtApplication& DisplayApplication() {
  static int argc = 1;
  static char name[] = "tessel_display_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Grey = 0xFF808080u;
constexpr uint32_t SquareDark = 0xFFCCCCCCu;
constexpr uint32_t SquareLight = 0xFFFFFFFFu;

class DisplayTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    DisplayApplication();
    EngineTest::SetUp();
    SetStartupParallelModes();
  }
  void TearDown() override {
    Document.reset();
    EngineTest::TearDown();
  }
  // W x H document with an RGBA8 layer covering it: opaque red left of SplitX,
  // transparent right of it.
  TTesselBitmapLayer* MakeDocument(int32_t W, int32_t H, int32_t SplitX) {
    Document = std::make_unique<TTesselDocument>(nullptr, W, H, 72, TTesselColorMode::RGB8);
    auto* layer = Document->Layers()->Add<TTesselBitmapLayer>();
    layer->SetSize(W, H, TTesselColorFormat::RGBA8);
    engine_testing::Paint<TColorRGBA8>(*layer->Pixel(), [SplitX](int X, int) {
      return X < SplitX ? TColorRGBA8{0, 0, 255, 255} : TColorRGBA8{0, 0, 0, 0};
    });
    return layer;
  }
  // The checkerboard colour the control shows at (X, Y) for 8-pixel cells at offset (OX, OY).
  static uint32_t SquareAt(int X, int Y, int OX = 0, int OY = 0, int Shift = 3) {
    return (((uint32_t(X - OX) >> Shift) & 1) == ((uint32_t(Y - OY) >> Shift) & 1)) ? SquareDark : SquareLight;
  }

  std::unique_ptr<TTesselDocument> Document;
};

// A viewer whose paints the test starts itself, without a window system.
class TPaintProbe : public TTesselImageRotatingViewer {
 public:
  using TTesselImageRotatingViewer::TTesselImageRotatingViewer;
  // What a paint event for the pending repaint area renders.
  void PaintPending() { Paint(FRepaintRect); }
  // The whole view, as a paint event of the whole control does.
  void PaintView() {
    SetBufferValid(false);
    FRepaintRect = TRect{};
    Paint(GetViewportRect());
  }
  // Everything anew, the projection included.
  void PaintAll() {
    Invalidate();
    PaintView();
  }
};

inline uint32_t PixelOf(const QImage& Image, int X, int Y) { return Image.pixel(X, Y); }

}  // namespace velvorin
