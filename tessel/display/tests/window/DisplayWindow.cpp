// Shows an engine document in a rotating viewer as a real top-level window, saves a
// picture of the window to the file named by the first argument and checks that it
// shows the document: the run under a virtual X server that CTest starts.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "platform/ui/QtApplication.h"
#include "tessel/BitmapHelper.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/MemoryManager.h"
#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/ImageRotatingViewer.h"

using namespace velvorin;

namespace {

// Builds one packed RGBA8 row-major image and writes it in a single call. The left two thirds (x
// below 200 for a width of 300) get blue = x, green = y and red = 220 at full alpha. The right
// third is fully transparent. Because x and y stay below 256 here, the uint8_t casts never wrap.
void PaintLayer(TTesselBitmapLayer& Layer, int32_t Width, int32_t Height) {
  std::vector<TColorRGBA8> pixels(size_t(Width) * Height);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      pixels[size_t(y) * Width + x] = x < Width * 2 / 3 ? TColorRGBA8{uint8_t(x), uint8_t(y), 220, 255}
                                                        : TColorRGBA8{0, 0, 0, 0};
  // Right and bottom are exclusive bounds, so (0, 0, Width, Height) covers the whole layer.
  TTesselBitmapHelper::WriteRect(*Layer.Pixel(), 0, 0, Width, Height, pixels.data());
}

}  // namespace

int main(int Argc, char** Argv) {
  // Without a target file nothing can be saved, so the program stops with exit code 2, kept apart
  // from the 1 of a failed check.
  if (Argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", Argv[0]);
    return 2;
  }
  const std::filesystem::path picture = Argv[1];
  std::filesystem::create_directories(picture.parent_path());
  TQtApplication app(Argc, Argv);
  TTesselMemoryManager memory;
  // 256 << 20 caps the manager at 256 MiB.
  memory.SetMaxMemoryByte(256 << 20);
  memory.SetTempDir(std::filesystem::temp_directory_path().string());
  memory.SetTempName("DisplayWindow");
  // Initialize comes after the limit and temp settings so that it runs with them.
  memory.Initialize();
  SetStartupParallelModes();
  // Stays 1 unless the timer callback runs and finds the document in the picture.
  int result = 1;
  {
    TTesselDocument document(nullptr, 300, 200, 72, TTesselColorMode::RGB8);
    auto* layer = document.Layers()->Add<TTesselBitmapLayer>();
    layer->SetSize(300, 200, TTesselColorFormat::RGBA8);
    PaintLayer(*layer, 300, 200);
    // Both the grid (every 50 units) and one vertical guide at 120 are switched on, so the overlay
    // added below has something to draw.
    document.Grid()->SetElements(GridElementBit(TTesselGridElement::Guides) | GridElementBit(TTesselGridElement::Grid));
    document.Grid()->SetGridSize(50);
    document.Guides()->Add(TTesselGuideOrientation::Vertical, 120);
    TTesselImageRotatingViewer viewer;
    viewer.setWindowTitle("Velvorin display");
    viewer.resize(480, 360);
    viewer.SetDocument(&document);
    viewer.Overlays()->Add<TTesselGridGuidesOverlay>();
    // A 30 degree turn makes the check below go through the viewer's own rotated mapping rather
    // than a plain offset.
    viewer.SetAngle(30);
    viewer.show();
    viewer.CenterViewport();
    // The grab waits 700 ms so that the shown window has been laid out and painted before it is
    // captured.
    QTimer::singleShot(700, [&] {
      const QPixmap shot = viewer.screen()->grabWindow(viewer.winId());
      const QImage image = shot.toImage();
      image.save(QString::fromStdString(picture.string()));
      // Document point (110, 70) lies in the painted left part, so its window pixel must carry red
      // 220.
      const TPoint centre = viewer.BitmapToControl(TPoint{110, 70}, TRectRounding::Closest);
      const QColor inside = image.pixelColor(centre.X, centre.Y);
      // The check passes only if the mapped pixel has red 220 and the corner pixel (2, 2), outside
      // the turned document, is mid grey 0x808080.
      const bool showsDocument = inside.red() == 220 && image.pixelColor(2, 2) == QColor(0x80, 0x80, 0x80);
      std::fprintf(stderr, "window picture %s: centre %s\n", picture.c_str(), inside.name().toUtf8().constData());
      result = showsDocument ? 0 : 1;
      app.quit();
    });
    app.exec();
    // Detaches the document while both objects are still alive, before the scope ends.
    viewer.SetDocument(nullptr);
  }
  return result;
}
