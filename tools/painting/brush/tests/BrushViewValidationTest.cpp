// A stroke on a zoomed-out view renders again only what the view shows: the reduced
// level it reads, in its visible part. Off-screen tiles of every level stay stale after
// the stroke and after its undo, and are rendered, equal to a full render of the
// document, once the view scrolls onto them.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "document/history/History.h"
#include "tessel/ImageProjection.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tools/painting/brush/tests/BrushTestSupport.h"

namespace velvorin::painting_testing {
namespace {

struct TViewCase {
  int32_t Angle;
  friend void PrintTo(const TViewCase& C, std::ostream* Out) { *Out << "angle " << C.Angle; }
};

class BrushViewValidationTest : public BrushToolTest, public ::testing::WithParamInterface<TViewCase> {
 protected:
  static constexpr int32_t Width = 1600, Height = 600, StrokeY = 300;
  // At half size the view reads level 1 of the pyramid.
  static constexpr float Zoom = 0.5f;
  static constexpr int32_t ShownLevel = 1;

  void SetUp() override {
    BrushToolTest::SetUp();
    Brush().Size_Size = 40;
  }
  static TTesselTilePyramid& PyramidOf(TViewerWindow& Window) { return *Window.Viewer->Projection()->Pyramid(); }
  // Whether the tile of Level holding document point (X, Y) is rendered.
  static bool Rendered(TViewerWindow& Window, int32_t Level, int32_t X, int32_t Y) {
    TTesselTileManager* level = PyramidOf(Window).Level(Level);
    const TTesselTile* tile =
        level->GetTileAt((X >> Level) / TesselTileSize, (Y >> Level) / TesselTileSize, 0);
    return tile && tile->Has(TTesselTileFlag::Valid);
  }
  // Paints what the view shows, as a paint event of the whole window does.
  static void PaintView(TViewerWindow& Window) {
    WaitServingFor([] { return false; }, std::chrono::milliseconds(50));
    Window.Viewer->grab();
  }
  // Every rendered tile of the shown level holds what a full render of the document
  // gives there.
  void ExpectRenderedTilesAsAFullRender(TViewerWindow& Window, TDocumentData& Doc) {
    TTesselImageProjection full(Doc.Data(), TTesselColorFormat::RGBA8, Window.Viewer->ProjectionQuality());
    full.Validate(Zoom, TRect{0, 0, Width, Height});
    TTesselTileManager* shown = PyramidOf(Window).Level(ShownLevel);
    TTesselTileManager* reference = full.Pyramid()->Level(ShownLevel);
    ASSERT_TRUE(shown && reference);
    int compared = 0;
    for (int32_t row = 0; row < shown->NrTileRows(); ++row)
      for (int32_t col = 0; col < shown->NrTileCols(); ++col) {
        const TTesselTile* tile = shown->GetTileAt(col, row, 0);
        if (!tile || !tile->Has(TTesselTileFlag::Valid)) continue;
        ++compared;
        EXPECT_EQ(TileBytes(*shown, col, row), TileBytes(*reference, col, row)) << "tile " << col << ", " << row;
      }
    EXPECT_GT(compared, 0);
  }
  static std::vector<uint8_t> TileBytes(TTesselTileManager& Manager, int32_t Col, int32_t Row) {
    const int32_t x = Col * TesselTileSize, y = Row * TesselTileSize;
    const int32_t x2 = std::min(Manager.Width(), x + TesselTileSize) - 1;
    const int32_t y2 = std::min(Manager.Height(), y + TesselTileSize) - 1;
    std::vector<uint8_t> bytes(size_t(x2 - x + 1) * (y2 - y + 1) * 4);
    Manager.ReadTileData(x, y, x2, y2, bytes.data(), int64_t(x2 - x + 1) * 4);
    return bytes;
  }
  // The stroke's tiles near its start are in view; those past Far are not.
  static constexpr int32_t Near = 200, Far = 1200;
  void ExpectOnlyTheShownPartRendered(TViewerWindow& Window, const char* When) {
    SCOPED_TRACE(When);
    EXPECT_TRUE(Rendered(Window, ShownLevel, Near, StrokeY));
    for (int32_t x = Far; x < 1500; x += 64)
      for (int32_t level = 0; level <= ShownLevel; ++level)
        EXPECT_FALSE(Rendered(Window, level, x, StrokeY)) << "level " << level << " at x " << x;
  }
};

TEST_P(BrushViewValidationTest, OffScreenTilesWaitUntilTheViewShowsThem) {
  TDocumentData* doc = NewPaintDocument(Width, Height);
  auto window = Open(doc);
  window->Viewer->SetPaintRenderBudget(-1);
  window->Viewer->SetScale(Zoom);
  window->Viewer->SetAngle(GetParam().Angle);
  window->Viewer->ScrollToCenter(300, StrokeY);
  // Everything rendered once, so what the stroke makes stale shows.
  window->Viewer->Projection()->Validate(Zoom, TRect{0, 0, Width, Height});
  ASSERT_TRUE(Rendered(*window, ShownLevel, Far, StrokeY));

  std::vector<TPoint> path;
  for (int32_t x = 100; x <= 1400; x += 20) path.push_back({x, StrokeY});
  Stroke(window->ID(), path);
  ASSERT_GT(PixelAt(*doc, 1300, StrokeY).A, 0);
  PaintView(*window);
  ExpectOnlyTheShownPartRendered(*window, "after the stroke");
  ExpectRenderedTilesAsAFullRender(*window, *doc);

  // The undo as the document window runs it: the layer restored, then the area rebuilt.
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(doc->History()->StepBack(options));
  window->Viewer->Rebuild(TRect{0, 0, Width, Height}, RebuildOptionBit(TTesselImageRebuildOption::Repaint));
  PaintView(*window);
  ExpectOnlyTheShownPartRendered(*window, "after the undo");
  ExpectRenderedTilesAsAFullRender(*window, *doc);

  window->Viewer->ScrollToCenter(1300, StrokeY);
  PaintView(*window);
  EXPECT_TRUE(Rendered(*window, ShownLevel, 1300, StrokeY));
  ExpectRenderedTilesAsAFullRender(*window, *doc);
}

INSTANTIATE_TEST_SUITE_P(Views, BrushViewValidationTest, ::testing::Values(TViewCase{0}, TViewCase{30}));

}  // namespace
}  // namespace velvorin::painting_testing
