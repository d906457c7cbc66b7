// Vector drawing into bitmaps and buffers: pixel formats, working copies, text
// placement and the shape and figure renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/VectorShapeRenderer.h"
#include "document/fonts/VectorTextRenderer.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

class VectorRendererTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
  }
  void TearDown() override {
    Bitmap.reset();
    TesselMemoryTest::TearDown();
  }
  static int32_t Covered(const TTesselBuffer& Buffer) {
    return int32_t(std::count_if(Buffer.Bits(), Buffer.Bits() + Buffer.Size(), [](uint8_t V) { return V != 0; }));
  }
  static uint8_t At(const TTesselBuffer& Buffer, int X, int Y) { return *Buffer.GetPixelPtr(X, Y); }

  std::unique_ptr<TTesselBitmap> Bitmap = std::make_unique<TTesselBitmap>();
};

TEST_F(VectorRendererTest, UnsupportedFormatsAreRefusedByName) {
  Bitmap->SetSize(8, 8, TTesselColorFormat::RGBA16);
  TVectorBaseRenderer renderer;
  try {
    renderer.Attach(Bitmap.get(), TRect{0, 0, 8, 8}, false);
    FAIL();
  } catch (const ENotSupportedException& e) {
    EXPECT_STREQ(e.what(), "Unsupported pixel format RGBA16");
  }
  TTesselBuffer impasto;
  impasto.SetSize(4, 4, TTesselColorFormat::Impasto8);
  EXPECT_THROW(renderer.Attach(&impasto), ENotSupportedException);
  EXPECT_EQ(renderer.DataSource(), TVectorBufferSource::None);
  renderer.Render(0);  // detached: draws nothing, fails nothing
}

TEST_F(VectorRendererTest, ClearedWorkingCopyReplacesTheArea) {
  Bitmap->SetSize(20, 20, TTesselColorFormat::RGBA8);
  TTesselBitmapHelper::FillRect8(*Bitmap, 0, 0, 20, 20, 0xFF102030);
  TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
  renderer.Attach(Bitmap.get(), TRect{5, 5, 15, 15}, true);
  EXPECT_EQ(renderer.Offset(), (TPoint{5, 5}));
  EXPECT_TRUE(renderer.IsRGB());
  renderer.SetFillColor(TColorRGBA8{1, 2, 3, 255});
  renderer.Rectangle(0, 0, 5, 10);
  renderer.Detach();
  std::vector<TColorRGBA8> pixels(400);
  TTesselBitmapHelper::ReadRect(*Bitmap, 0, 0, 20, 20, pixels.data());
  auto at = [&](int X, int Y) { return pixels[size_t(Y * 20 + X)]; };
  EXPECT_EQ(at(0, 0).A, 0xFF);                 // outside the area: untouched
  EXPECT_EQ(at(6, 6).B, 1);                    // drawn
  EXPECT_EQ(at(12, 6).A, 0);                   // inside the area, not drawn: zeros
  EXPECT_EQ(at(12, 6).R, 0);
}

TEST_F(VectorRendererTest, Gray16CoverageUsesTheProgramsRange) {
  TTesselBuffer buffer;
  buffer.SetSize(10, 4, TTesselColorFormat::Gray16);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
  renderer.Attach(&buffer);
  renderer.Rectangle(0, 0, 4, 4);      // full cover: white is 32768
  renderer.Rectangle(6, 0, 6.5f, 4);   // half a pixel
  auto at = [&](int X) { return reinterpret_cast<const uint16_t*>(buffer.GetScanLine(1))[X]; };
  EXPECT_EQ(at(1), 32768);
  EXPECT_EQ(at(4), 0);
  EXPECT_NEAR(at(6), 16384, 130);
}

TEST_F(VectorRendererTest, InverseOrderMirrorsRows) {
  TTesselBuffer buffer;
  buffer.SetSize(4, 4, TTesselColorFormat::Gray8);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
  renderer.Attach(&buffer, TVectorBufferOrder::Inverse);
  renderer.Rectangle(0, 0, 4, 1);
  EXPECT_EQ(At(buffer, 0, 3), 255);
  EXPECT_EQ(At(buffer, 0, 0), 0);
}

TEST_F(VectorRendererTest, ShapesFillStrokeAndAlias) {
  TTesselBuffer buffer;
  buffer.SetSize(40, 40, TTesselColorFormat::Gray8);
  TVectorShapeRenderer renderer;
  renderer.Attach(&buffer);
  // FillAndStroke with no line width: filled only.
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(Covered(buffer), 100);
  // Transparent fill, line width 2: only the outline.
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.SetFillColor(TColorRGBA8{0, 0, 0, 0});
  renderer.SetLineColor(TColorRGBA8{255, 255, 255, 255});
  renderer.SetLineWidth(2);
  renderer.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(At(buffer, 15, 15), 0);
  EXPECT_EQ(At(buffer, 10, 15), 255);
  // A line strokes W wide and leaves the line width as it was.
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.SetMode(TVectorShapeRendererMode::StrokeOnly);
  renderer.SetLineWidth(1);
  renderer.Line(5, 30, 35, 30, 5);
  EXPECT_EQ(At(buffer, 20, 28), 255);
  EXPECT_EQ(At(buffer, 20, 31), 255);
  EXPECT_EQ(renderer.LineWidth(), 1);
  // In FillOnly mode a line draws nothing.
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.SetMode(TVectorShapeRendererMode::FillOnly);
  renderer.Line(5, 30, 35, 30, 5);
  EXPECT_EQ(Covered(buffer), 0);
  // Without anti-aliasing there are only full and empty pixels.
  renderer.SetFillColor(TColorRGBA8{255, 255, 255, 255});
  renderer.SetAntiAlias(false);
  renderer.Ellipse(20, 20, 9.3f, 7.7f);
  EXPECT_TRUE(std::all_of(buffer.Bits(), buffer.Bits() + buffer.Size(), [](uint8_t v) { return v == 0 || v == 255; }));
  renderer.SetAntiAlias(true);
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.RoundRect(5, 5, 35, 35, 8);
  EXPECT_EQ(At(buffer, 20, 20), 255);
  EXPECT_LT(At(buffer, 5, 5), 60);  // the corner is cut
  renderer.Clear(TColorRGBA8{0, 0, 0, 0});
  renderer.Polygon({{0, 0}, {10, 0}, {0, 10}});
  EXPECT_EQ(At(buffer, 2, 2), 255);
  EXPECT_EQ(At(buffer, 8, 8), 0);
}

TEST_F(VectorRendererTest, FigureGroupsMapIntoTheirRectangle) {
  TVectorFigureGroup group;
  TVectorFigure outline{128, 255, {}};
  using K = TVectorFigurePathKind;
  outline.AddPath(TVectorFigurePath::Create(K::Line, {-1, -1}, {1, -1}));
  outline.AddPath(TVectorFigurePath::Create(K::Bezier, {1, -1}, {1, 0}, {1, 0}, {1, 1}));
  outline.AddPath(TVectorFigurePath::Create(K::Line, {1, 1}, {-1, 1}));
  group.AddFigure(outline);
  TVectorFigureGroup clone = group.Clone();
  group.Clear();
  ASSERT_FALSE(clone.IsEmpty());
  TTesselBuffer buffer;
  buffer.SetSize(30, 30, TTesselColorFormat::RGBA8);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  TVectorFigureRenderer renderer(TVectorShapeRendererMode::FillOnly);
  renderer.Attach(&buffer);
  const TColorRGBA8 fore{0, 0, 0, 255}, back{200, 100, 250, 255};
  renderer.Figure(clone, 10, 10, 20, 20, fore, back);
  // Pieces that follow each other fill as one outline, in the mixed colour.
  const auto* p = reinterpret_cast<const TColorRGBA8*>(buffer.GetPixelPtr(15, 15));
  EXPECT_EQ(p->A, 255);
  EXPECT_EQ(p->B, (200 * 256 + (0 - 200) * 127) >> 8);
  EXPECT_EQ(reinterpret_cast<const TColorRGBA8*>(buffer.GetPixelPtr(5, 5))->A, 0);
  EXPECT_EQ(reinterpret_cast<const TColorRGBA8*>(buffer.GetPixelPtr(21, 15))->A, 0);
  EXPECT_EQ(renderer.FillColor().R, 255);  // restored
  renderer.SetMode(TVectorShapeRendererMode::StrokeOnly);
  EXPECT_EQ(renderer.FigureColor(128, fore, back).B, 0);  // stroked in the foreground
  EXPECT_EQ(renderer.FigureColor(255, fore, back).B, 0);
  renderer.SetMode(TVectorShapeRendererMode::FillOnly);
  EXPECT_EQ(renderer.FigureColor(255, fore, back).B, 200);
}

// An ellipse element fills the box of its two corners: the shipped circle drawn into
// a square is the square's inscribed circle.
TEST_F(VectorRendererTest, FigureEllipsesFillTheBoxOfTheirCorners) {
  TVectorFigureGroup group;
  TVectorFigure circle{0, 255, {}};
  circle.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Ellipse, {-1, -1}, {1, 1}));
  group.AddFigure(circle);
  TTesselBuffer buffer;
  buffer.SetSize(60, 60, TTesselColorFormat::RGBA8);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  TVectorFigureRenderer renderer(TVectorShapeRendererMode::FillOnly);
  renderer.Attach(&buffer);
  renderer.Figure(group, 10, 10, 50, 50, TColorRGBA8{0, 0, 0, 255}, TColorRGBA8{255, 255, 255, 255});
  auto alpha = [&](int X, int Y) { return reinterpret_cast<const TColorRGBA8*>(buffer.GetPixelPtr(X, Y))->A; };
  for (const auto& [x, y] : {std::pair{30, 30}, {12, 30}, {47, 30}, {30, 12}, {30, 47}})
    EXPECT_EQ(alpha(x, y), 255) << x << "," << y << " lies inside the circle";
  for (const auto& [x, y] : {std::pair{12, 12}, {47, 47}, {12, 47}, {47, 12}, {5, 5}, {55, 30}})
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y << " lies outside it";
}

class TextPlacementTest : public VectorRendererTest {
 protected:
  std::shared_ptr<TFontEngineCache> Cache = std::make_shared<TFontEngineCache>(
      std::make_shared<TFontEngineNativeFont>(Shared(FileBytes(DejaVuSans)), 0), 20);
};

TEST_F(TextPlacementTest, WidthTrackingAndAlignment) {
  TVectorTextRenderer renderer(Cache);
  const float plain = renderer.TextWidth(u"AV");
  EXPECT_NEAR(plain, renderer.TextWidth(u"A") + renderer.TextWidth(u"V"), 1e-4);
  renderer.SetFontKerning(true);
  EXPECT_LT(renderer.TextWidth(u"AV"), plain);  // DejaVu kerns A-V
  renderer.SetFontKerning(false);
  renderer.SetFontTracking(3);
  EXPECT_NEAR(renderer.TextWidth(u"AV"), plain + 3, 1e-4);
  // Far below zero the running width restarts at 0 after every glyph but the last.
  renderer.SetFontTracking(-1000);
  EXPECT_NEAR(renderer.TextWidth(u"AV"), renderer.TextWidth(u"V"), 1e-4);
  renderer.SetFontTracking(0);
  EXPECT_GT(renderer.TextHeight(u"Hg"), renderer.TextHeight(u"H"));
  EXPECT_NEAR(renderer.TextHeight(u"H"), 1493 * 20.0 / 2048, 1e-3);  // cap height, baseline up
  EXPECT_EQ(TVectorTextRenderer().TextWidth(u"AV"), 0);

  TTesselBuffer buffer;
  buffer.SetSize(200, 40, TTesselColorFormat::Gray8);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  renderer.Attach(&buffer);
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  renderer.SetTextAlignmentHorizontal(TAggTextAlignmentHorizontal::tahRight);
  renderer.RenderText(TFloatPoint{10, 30}, u"H");
  int rightmost = -1;
  for (int x = 0; x < 200; ++x)
    if (At(buffer, x, 25)) rightmost = x;
  // The advance ends 10 pixels before the right edge; H's right side bearing is inside.
  EXPECT_GT(rightmost, 200 - 10 - 4);
  EXPECT_LT(rightmost, 200 - 10);
}

TEST_F(TextPlacementTest, StrikeOutAndUnderlineAddBars) {
  TTesselBuffer buffer;
  buffer.SetSize(100, 40, TTesselColorFormat::Gray8);
  TVectorTextRenderer renderer(Cache);
  renderer.Attach(&buffer);
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  renderer.RenderText(TFloatPoint{5, 25}, u"....");
  const int32_t dots = Covered(buffer);
  renderer.SetFontStrikeOut(true);
  renderer.SetFontUnderline(true);
  std::fill_n(buffer.Bits(), buffer.Size(), 0);
  renderer.RenderText(TFloatPoint{5, 25}, u"....");
  EXPECT_GT(Covered(buffer), dots + 40);
  EXPECT_GT(At(buffer, 15, 27), 0);  // underline below the baseline
  EXPECT_GT(At(buffer, 15, 20), 0);  // strike-out a quarter of the cap height up
}

// Glyphs come from masks kept per face, height, quarter-pixel phase and render mode:
// a draw from a kept mask gives the pixels of a draw from the outline, another phase
// or mode takes a mask of its own, and the kept masks stay within their budget.
TEST_F(TextPlacementTest, GlyphMasksAreKeptPerPhaseAndModeWithinTheirBudget) {
  TTesselBuffer buffer;
  buffer.SetSize(120, 40, TTesselColorFormat::Gray8);
  TVectorTextRenderer renderer(Cache);
  renderer.Attach(&buffer);
  renderer.SetFontColor(TColorRGBA8{255, 255, 255, 255});
  auto draw = [&](float X, bool AntiAlias) {
    std::fill_n(buffer.Bits(), buffer.Size(), 0);
    renderer.SetFontAntiAlias(AntiAlias);
    renderer.RenderText(TFloatPoint{X, 30}, u"Sg");
    return std::vector<uint8_t>(buffer.Bits(), buffer.Bits() + buffer.Size());
  };
  Cache->Clear();
  const std::vector<uint8_t> fromOutline = draw(10, true);
  EXPECT_NE(Cache->FindMask(TGlyphMaskKey{u'S', 0, 0, true}), nullptr);
  EXPECT_EQ(draw(10, true), fromOutline);  // from the kept masks
  // A quarter pixel further right: other masks, other pixels; a whole pixel: the same
  // masks, moved.
  const std::vector<uint8_t> quarter = draw(10.25f, true);
  EXPECT_NE(quarter, fromOutline);
  EXPECT_NE(Cache->FindMask(TGlyphMaskKey{u'S', 1, 0, true}), nullptr);
  const std::vector<uint8_t> moved = draw(11, true);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x + 1 < 120; ++x) ASSERT_EQ(moved[size_t(y) * 120 + x + 1], fromOutline[size_t(y) * 120 + x]);
  // Hard edges: a mask of their own, with full coverage only.
  const std::vector<uint8_t> hard = draw(10, false);
  EXPECT_NE(Cache->FindMask(TGlyphMaskKey{u'S', 0, 0, false}), nullptr);
  EXPECT_TRUE(std::all_of(hard.begin(), hard.end(), [](uint8_t V) { return V == 0 || V == 255; }));
  EXPECT_EQ(std::count(hard.begin(), hard.end(), 255), std::count_if(fromOutline.begin(), fromOutline.end(), [](uint8_t V) { return V; }));
  // Emptied with the glyphs: nothing is drawn from a mask made before.
  Cache->Clear();
  EXPECT_EQ(Cache->FindMask(TGlyphMaskKey{u'S', 0, 0, true}), nullptr);
  EXPECT_EQ(Cache->MaskBytes(), 0u);
  // Many glyphs at many phases at a large size: the masks stay within the budget.
  auto large = std::make_shared<TFontEngineCache>(Cache->SharedFont(), 400);
  TTesselBuffer page;
  page.SetSize(800, 500, TTesselColorFormat::Gray8);
  TVectorTextRenderer big(large);
  big.Attach(&page);
  for (int phase = 0; phase < 4; ++phase) big.RenderText(TFloatPoint{10 + phase * 0.25f, 420}, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_GT(large->MaskBytes(), TFontEngineCache::MaskBudget / 2);
  EXPECT_LE(large->MaskBytes(), TFontEngineCache::MaskBudget);
}

}  // namespace
}  // namespace velvorin
