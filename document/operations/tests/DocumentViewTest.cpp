// A program document (background, transparent pixel layers, a group, a text layer, a
// selection, guides and a grid) shown by the rotating viewer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>

#include "document/operations/tests/OperationsTestSupport.h"
#include "platform/ui/QtApplication.h"
#include "tessel/Configuration.h"
#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tessel/display/MarchingAnts.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// Creates the application object once per test process and never deletes it. argc and argv are
// static so they live as long as the object built from them.
TQtApplication& ViewApplication() {
  static int argc = 1;
  static char name[] = "document_operations_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// The colour the viewer shows outside the page.
constexpr uint32_t Grey = 0xFF808080u;

class DocumentViewTest : public OperationsTest {
 protected:
  // ViewApplication must run before any widget is made, so it comes first.
  void SetUp() override {
    ViewApplication();
    OperationsTest::SetUp();
    SetStartupParallelModes();
    Doc = NewDocument(400, 300);
    // Left: an opaque blue layer; right: nothing (squares); middle band: a group of
    // a half-transparent red member; a text layer (empty until fonts exist).
    AddPainted("blue", 0, 0, 150, 300, [](int, int) { return Solid(255, 0, 0); });
    // The red layer is made before the group, then linked into it, which makes it the group's
    // member.
    TPixelLayer* member = AddPainted("red", 150, 0, 100, 300, [](int, int) { return Solid(0, 0, 255, 255); });
    Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
    static_cast<TGroupLayer*>(Doc->Layer()->Active())->LinkLayer(member, true);
    Doc->Layer()->NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    TGridAccess& grid = *Doc->Grid();
    grid.SetGridVisible(true);
    grid.SetGridSize(100);
    grid.SetGridColor(TColorRGB8{0, 255, 0});
    grid.SetGuidesVisible(true);
    grid.SetGuidesColor(TColorRGB8{255, 255, 0});
    grid.AddGuide(220, TTesselGuideOrientation::Horizontal);
    TTesselSelection* selection = Doc->Data()->Selection();
    selection->CreateMask(400, 300);
    // The selection is the square from (40, 40) to (120, 120); its outline is the marching-ants
    // line the tests avoid or probe.
    Paint<uint8_t>(*selection->Mask(), [](int X, int Y) { return (X >= 40 && X < 120 && Y >= 40 && Y < 120) ? 255 : 0; });
    selection->MaskChanged();
  }
  // The viewer is destroyed before the fixture tears down the document it shows.
  void TearDown() override {
    Viewer.reset();
    OperationsTest::TearDown();
  }
  // Each call replaces the viewer, so the checks that follow in a test refer to the latest view.
  QImage Show(float Scale, int32_t Angle) {
    Viewer = std::make_unique<TTesselImageRotatingViewer>();
    Viewer->resize(500, 400);
    Viewer->SetDocument(Doc->Data());
    Viewer->Overlays()->Add<TTesselGridGuidesOverlay>();
    Viewer->SetScale(Scale);
    Viewer->SetAngle(Angle);
    // The first grab's image is discarded; the image returned is grabbed after CenterViewport.
    Viewer->grab();
    Viewer->CenterViewport();
    return Viewer->grab().toImage();
  }
  // The colour expected at view pixel (x, y) away from edges and lines; 0 when the
  // point is near an edge, a line or the outline.
  uint32_t Expected(int X, int Y) {
    const TPoint d = Viewer->ControlToBitmap(TPoint{X, Y}, TRectRounding::Closest);
    const float s = Viewer->Scale();
    // An edge counts as near when it lies within 3 + s view pixels. For example, at scale 32 a
    // pixel one document unit from an edge, 32 view pixels away, is still skipped.
    auto near = [s](int V, int Edge) { return std::abs(V - Edge) * s <= 3 + s; };
    for (int edge : {0, 100, 150, 200, 250, 300, 400})
      if (near(d.X, edge)) return 0;
    for (int edge : {0, 100, 200, 220, 300})
      if (near(d.Y, edge)) return 0;
    // Whole rows and columns through the selection's sides are skipped, not only the outline
    // itself.
    if ((near(d.X, 40) || near(d.X, 120)) || (near(d.Y, 40) || near(d.Y, 120))) return 0;
    if (d.X < 0 || d.Y < 0 || d.X >= 400 || d.Y >= 300) return Grey;
    if (d.X < 150) return 0xFF0000FFu;
    if (d.X < 250) return 0xFFFF0000u;
    // 1 stands for the empty right part, where the checkerboard shows either of two colours.
    return 1;  // squares
  }
  void CheckView(const QImage& Shot) {
    const TRect v = Viewer->GetViewportRect();
    int checked = 0;
    // One view pixel in five each way is sampled, and only within the viewport rectangle.
    for (int y = 0; y < v.Height(); y += 5)
      for (int x = 0; x < v.Width(); x += 5) {
        const uint32_t want = Expected(x, y);
        const uint32_t got = Shot.pixel(x, y);
        if (want == 0) continue;
        ++checked;
        if (want == 1)
          EXPECT_TRUE(got == 0xFFCCCCCCu || got == 0xFFFFFFFFu) << x << "," << y << " " << std::hex << got;
        else
          EXPECT_EQ(got, want) << x << "," << y;
      }
    // The sample must not be emptied by the skipped edges, so more than 100 pixels have to be
    // compared.
    EXPECT_GT(checked, 100);
  }
  std::unique_ptr<TTesselImageRotatingViewer> Viewer;
};

TEST_F(DocumentViewTest, LayersShowAtEveryZoomAndRotated) {
  for (float scale : {0.125f, 1.0f, 3.7f, 32.0f}) {
    SCOPED_TRACE(scale);
    CheckView(Show(scale, 0));
  }
  SCOPED_TRACE("rotated");
  CheckView(Show(1.0f, 30));
}

TEST_F(DocumentViewTest, OverlaysDrawOnTheirLines) {
  const QImage shot = Show(1.0f, 0);
  // (300, 220) lies on the guide and away from grid lines. The guide colour TColorRGB8{255, 255,
  // 0} reads back as 0xFF00FFFF.
  const TPoint guide = Viewer->BitmapToControl(TPoint{300, 220}, TRectRounding::Closest);
  EXPECT_EQ(shot.pixel(guide.X, guide.Y), 0xFF00FFFFu);
  // (200, 150) lies on the vertical grid line at x = 200.
  const TPoint grid = Viewer->BitmapToControl(TPoint{200, 150}, TRectRounding::Closest);
  EXPECT_EQ(shot.pixel(grid.X, grid.Y), 0xFF00FF00u);
  // (40, 80) is on the left side of the selection outline, which shows black or white.
  const TPoint ant = Viewer->BitmapToControl(TPoint{40, 80}, TRectRounding::Closest);
  const uint32_t p = shot.pixel(ant.X, ant.Y);
  EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << std::hex << p;
}

TEST_F(DocumentViewTest, AZoomedOutViewFollowsASmallEdit) {
  // At 1/8 scale each view pixel covers 8 by 8 document pixels. The edit must still show after
  // only the blue layer's rectangle is invalidated and repainted.
  Show(0.125f, 0);
  TPixelLayer* blue = Doc->Layer()->GetLayer(0);
  Paint<TColorRGBA8>(*blue->Pixel(), [](int, int) { return Solid(0, 255, 0); });
  // The rectangle is given in image coordinates, matching the layer's area in the document.
  Viewer->Invalidate(TRect{0, 0, 150, 300});
  Viewer->Repaint(TRect{0, 0, 150, 300}, TTesselImageCoordinates::Image);
  const QImage shot = Viewer->grab().toImage();
  const TPoint p = Viewer->BitmapToControl(TPoint{60, 250}, TRectRounding::Closest);
  EXPECT_EQ(shot.pixel(p.X, p.Y), 0xFF00FF00u);
}

}  // namespace
}  // namespace velvorin
