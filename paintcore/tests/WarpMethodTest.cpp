// The warp method: categories and features, how dabs displace the layer, its strokes on
// every pixel format, mirror axes, impasto, and hostile sizes.
#include <cmath>
#include <cstring>

#include "paintcore/BrushOperators.h"
#include "paintcore/Renderer.h"
#include "paintcore/brushmethod/Warp.h"
#include "paintcore/tests/CheckerboardLayer.h"

namespace velvorin::paint_testing {
namespace {

using F = TPaintCoreFeature;
constexpr TPaintCoreMethod Warp = PaintCoreMethodID::Warp;
// These category numbers match the IDs that CategoriesAndFeatures expects: 0 Warp, 1 Zoom In, 2
// Zoom Out, 3 Twirl CW, 4 Twirl CCW.
constexpr TPaintCoreCategory Drag = 0, ZoomIn = 1, ZoomOut = 2, TwirlCW = 3, TwirlCCW = 4;

TEST(WarpAdjustTest, RadialCategoriesMoveTheSamplingPoint) {
  struct TCase {
    void (*Adjust)(float&, float&, float);
    float Radius, Angle, Strength, ExpectedRadius, ExpectedAngle;
  };
  // Worked rows: at strength 1, ZoomIn takes radius 1 to 0.9 and 0.5 to 0.45, while ZoomOut takes
  // them to 1.1 and 0.55. At strength 0, ZoomIn still takes 0.5 to 0.4. The twirls shift angle 0.5
  // by one, to -0.5 or 1.5, leave the radius alone, and at strength 0 leave the angle too.
  const TCase cases[] = {
      {&WarpZoomIn, 1, 0, 1, 0.9f, 0},      {&WarpZoomIn, 0.5f, 0, 1, 0.45f, 0},  {&WarpZoomIn, 0.5f, 0, 0, 0.4f, 0},
      {&WarpZoomOut, 1, 0, 1, 1.1f, 0},     {&WarpZoomOut, 0.5f, 0, 1, 0.55f, 0}, {&WarpTwirlCW, 1, 0.5f, 1, 1, -0.5f},
      {&WarpTwirlCCW, 1, 0.5f, 1, 1, 1.5f}, {&WarpTwirlCW, 1, 0.5f, 0, 1, 0.5f},
  };
  for (const TCase& c : cases) {
    float r = c.Radius, a = c.Angle;
    // Radius and angle are adjusted in place through the references.
    c.Adjust(r, a, c.Strength);
    // EXPECT_FLOAT_EQ tolerates a few ULPs, since products such as 0.5 * 0.9 are not exact in
    // float.
    EXPECT_FLOAT_EQ(r, c.ExpectedRadius);
    EXPECT_FLOAT_EQ(a, c.ExpectedAngle);
  }
}

class WarpMethodTest : public PaintCoreTest {
 protected:
  TPaintCoreBrushMethodWarp* Method() const {
    // The cast assumes the registry holds the warp method under the Warp ID; CategoriesAndFeatures
    // checks only that the pointer is not null.
    return static_cast<TPaintCoreBrushMethodWarp*>(Engine->BrushOperators().GetMethod(Warp));
  }
  // Grain goes into Grain_Grain. Tests that pass 0 expect no twirl movement, as
  // FirstDabAndZeroStrengthTwirlMoveNothing shows.
  TPaintCorePaintSettings WarpSettings(TPaintCoreCategory Category, uint16_t Size = 20, uint8_t Grain = 100) {
    TPaintCorePaintSettings s = Settings(Warp, Category, Size);
    s.BrushSettings.Grain_Grain = Grain;
    return s;
  }
  TPixelLayer* NewCheckerboard(TTesselColorFormat Format, int32_t Width = 160, int32_t Height = 100) {
    TPixelLayer* layer = NewPaintDocument(Format, Width, Height);
    // A checkerboard has sharp edges everywhere, so any displacement changes bytes.
    FillCheckerboard(layer->Pixel());
    return layer;
  }
};

TEST_F(WarpMethodTest, CategoriesAndFeatures) {
  TPaintCoreBrushMethodWarp* method = Method();
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->ID(), 7);
  std::vector<std::string> names;
  for (const TPaintCoreBrushCategory* c : method->Categories())
    names.push_back(std::to_string(c->ID()) + " " + c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"0 Warp Warping", "1 Zoom In Warping", "2 Zoom Out Warping",
                                             "3 Twirl CW Warping", "4 Twirl CCW Warping"}));
  // Every category must return the same set: it keeps Size, Grain, Impasto and Opacity from the
  // offer, drops Resat, Jitter, ImpastoDepth, CloneColor and ImpastoMethod, and adds Spacing,
  // which was never offered.
  const TPaintCoreFeatures offered{F::Size,    F::Resat,      F::Jitter,        F::ImpastoDepth, F::Grain,
                                   F::Impasto, F::CloneColor, F::ImpastoMethod, F::Opacity};
  for (TPaintCoreCategory c = 0; c < 5; ++c)
    EXPECT_EQ(method->GetFeatures(offered, c),
              (TPaintCoreFeatures{F::Size, F::Grain, F::Impasto, F::Opacity, F::Spacing}));
  EXPECT_FALSE(IsImpastoMaskSetupEmpty(method->GetImpastoMaskSetup()));
}

// The drag delta points back toward the previous dab, averaged with the previous delta
// and rounded half to even: one pixel per dab never moves anything.
TEST_F(WarpMethodTest, DragDeltasFollowTheMovement) {
  TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA8);
  const std::vector<uint8_t> board = Bytes(layer->Pixel());
  ASSERT_TRUE(Engine->StartPainting(WarpSettings(Drag), Sample(40, 50)));
  std::vector<int32_t> deltas;
  for (double x : {40.0, 41.0, 42.0, 43.0}) {
    ASSERT_TRUE(Engine->PaintTo(Dab(x, 50)));
    // Delta is read after each PaintTo, so it reflects the dab just placed.
    deltas.push_back(Method()->Delta().X);
  }
  // Worked case: the first dab sits on the sample, giving 0. The next delta of -1 averages with 0
  // to -0.5, which rounds to even 0, and so on, so nothing moves.
  EXPECT_EQ(deltas, (std::vector<int32_t>{0, 0, 0, 0}));
  ASSERT_TRUE(Engine->StopPainting(Dab(43, 50)));
  EXPECT_EQ(Bytes(layer->Pixel()), board);

  deltas.clear();
  ASSERT_TRUE(Engine->StartPainting(WarpSettings(Drag), Sample(40, 50)));
  for (double x : {40.0, 42.0, 44.0, 46.0}) {
    ASSERT_TRUE(Engine->PaintTo(Dab(x, 50)));
    deltas.push_back(Method()->Delta().X);
  }
  ASSERT_TRUE(Engine->StopPainting(Dab(46, 50)));
  // Worked case with two pixels per dab: -2 averages with 0 to -1. Next, -2 with -1 gives -1.5,
  // which rounds to even -2. Then -2 with -2 stays -2.
  EXPECT_EQ(deltas, (std::vector<int32_t>{0, -1, -2, -2}));
  // Unlike the one-pixel run, these nonzero deltas must change the layer.
  EXPECT_NE(Bytes(layer->Pixel()), board);
}

TEST_F(WarpMethodTest, FirstDabAndZeroStrengthTwirlMoveNothing) {
  // Drag gets a sample plus one dab on the same spot, so its only dab has no previous dab to point
  // back to. The twirls run with grain 0.
  for (const auto& [category, grain] : {std::pair{Drag, 100}, std::pair{TwirlCW, 0}, std::pair{TwirlCCW, 0}}) {
    TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA16);
    const std::vector<uint8_t> board = Bytes(layer->Pixel());
    const bool drag = category == Drag;
    ASSERT_TRUE(Stroke(WarpSettings(category, 30, uint8_t(grain)),
                       drag ? std::vector{Sample(80, 50), Dab(80, 50)} : std::vector{Sample(40, 50), Sample(120, 50)}));
    EXPECT_EQ(Bytes(layer->Pixel()), board) << category;
  }
}

// On a horizontal ramp a pixel right of the centre samples closer to the centre when
// zooming in (a smaller value) and further out when zooming out.
TEST_F(WarpMethodTest, ZoomInMagnifiesAndZoomOutShrinks) {
  for (const auto& [category, closer] : {std::pair{ZoomIn, true}, std::pair{ZoomOut, false}}) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8);
    // Each channel holds its column index, so a pixel's value after the warp tells which column it
    // sampled.
    FillLayer(layer->Pixel(), [](int32_t X, int32_t, uint8_t(&C)[4]) { C[0] = C[1] = C[2] = uint8_t(X); });
    // Grain 0 still zooms, as the adjust table shows: ZoomIn takes radius 0.5 to 0.4 at strength
    // 0.
    TPaintCorePaintSettings s = WarpSettings(category, 41, 0);
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    ASSERT_TRUE(Stroke(s, {Sample(80, 50), Dab(80, 50)}));
    // The probes sit 16 pixels either side of the centre, inside the 41-pixel brush.
    const int right = PixelAt<TColorRGB8>(layer->Pixel(), 96, 50).G;
    const int left = PixelAt<TColorRGB8>(layer->Pixel(), 64, 50).G;
    EXPECT_EQ(right < 96, closer) << category << " " << right;
    EXPECT_EQ(left > 64, closer) << category << " " << left;
    // The centre samples itself at any zoom, so it keeps its value of 80.
    EXPECT_EQ(PixelAt<TColorRGB8>(layer->Pixel(), 80, 50).G, 80) << category;
  }
}

// Dragging out and back composes the displacements: on a ramp (value = column) the
// pixels the brush passes over again come back toward their own column.
TEST_F(WarpMethodTest, DraggingBackComposesTheDisplacements) {
  // Each call fills a new ramp document, so the outward and returning strokes share no pixels.
  const auto row = [&](const std::vector<TPaintCorePaintInput>& Points) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB8);
    FillLayer(layer->Pixel(), [](int32_t X, int32_t, uint8_t(&C)[4]) { C[0] = C[1] = C[2] = uint8_t(X); });
    TPaintCorePaintSettings s = WarpSettings(Drag, 30);
    s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
    EXPECT_TRUE(Stroke(s, Points));
    std::vector<int> values;
    for (int x = 52; x <= 66; ++x) values.push_back(PixelAt<TColorRGB8>(layer->Pixel(), x, 50).G);
    return values;
  };
  // One dab per sample, 8 pixels apart, and back the same way.
  std::vector<TPaintCorePaintInput> out = {Sample(50, 50)}, back;
  // Outward is the sample at 50, then dabs at 50, 58, 66, 74 and 82. The return path adds 74, 66,
  // 58 and 50.
  for (int x = 50; x <= 82; x += 8) out.push_back(Dab(x, 50));
  back = out;
  for (int x = 74; x >= 50; x -= 8) back.push_back(Dab(x, 50));
  const std::vector<int> outward = row(out), returned = row(back);
  for (size_t i = 0; i < outward.size(); ++i) {
    const int column = 52 + int(i);
    // Dragging outward pulls content along, so a pixel at column c must show a value from more
    // than 8 columns to its left.
    EXPECT_LT(outward[i], column - 8) << column;  // dragged along from the left
    // The return drag must bring each probed pixel closer to its own column than the outward drag
    // left it.
    EXPECT_LT(std::abs(returned[i] - column), std::abs(outward[i] - column)) << column;
  }
}

class WarpStrokeTest : public WarpMethodTest, public ::testing::WithParamInterface<TFormatName> {};

// A horizontal path along row 50 from x = 20 to 140, reused by each format instance.
const std::vector<TPaintCorePaintInput> Across = {Sample(20, 50), Sample(80, 50), Sample(140, 50)};

TEST_P(WarpStrokeTest, ChangesOnlyTheBandAndUndoes) {
  for (TPaintCoreCategory category = 0; category < 5; ++category) {
    TPixelLayer* layer = NewCheckerboard(GetParam().Format);
    const std::vector<uint8_t> board = Bytes(layer->Pixel());
    // Errors is cleared for each category, so any message belongs to the stroke just painted.
    Errors.clear();
    ASSERT_TRUE(Stroke(WarpSettings(category, 20, 60), Across)) << category;
    EXPECT_TRUE(Errors.empty()) << category << ": " << Errors.front();
    // ChangedArea gives the bounding box of the differing pixels; 160 is the row width in pixels.
    const TRect changed = ChangedArea(board, Bytes(layer->Pixel()), 160, layer->Pixel()->Bpp());
    EXPECT_FALSE(changed.IsEmpty()) << category;
    // The changed box must fit within the path's span widened by 11 before it and 12 after it on
    // each axis.
    EXPECT_TRUE(Contains(TRect{20 - 11, 50 - 11, 140 + 12, 50 + 12}, changed))
        << category << ": " << changed.Left << "," << changed.Top << " " << changed.Right << "," << changed.Bottom;
    ASSERT_TRUE(Undo());
    // Undo must restore every byte, not just the changed box.
    EXPECT_EQ(Bytes(layer->Pixel()), board) << category;
  }
}

// Sources outside the layer and the layer's last column and row keep their values.
TEST_P(WarpStrokeTest, TheLayerEdgeKeepsItsPixels) {
  for (TPaintCoreCategory category = 0; category < 5; ++category) {
    TPixelLayer* layer = NewCheckerboard(GetParam().Format);
    const std::vector<uint8_t> board = Bytes(layer->Pixel());
    // The path runs along the last row to the right edge, then up the last column, so the brush
    // overhangs the layer on two sides.
    ASSERT_TRUE(Stroke(WarpSettings(category, 30, 50), {Sample(100, 99), Sample(159, 99), Sample(159, 60)}));
    const std::vector<uint8_t> after = Bytes(layer->Pixel());
    const int bpp = layer->Pixel()->Bpp();
    const size_t row = size_t(160) * bpp;
    // The last row is compared as one block of row bytes, starting from the end of each buffer.
    EXPECT_TRUE(std::equal(after.end() - row, after.end(), board.end() - row)) << category;
    for (int y = 0; y < 100; ++y)
      ASSERT_EQ(std::memcmp(&after[y * row + 159 * bpp], &board[y * row + 159 * bpp], bpp), 0) << category << " " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WarpStrokeTest, ::testing::ValuesIn(PaintFormats),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WarpMethodTest, EveryMirrorAxisWarpsWithItsOwnField) {
  TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = WarpSettings(Drag, 20);
  s.MirrorMode = TPaintCoreMirrorMode::DualAxis;
  s.MirrorCenter = TPoint{80, 50};
  ASSERT_TRUE(Engine->StartPainting(s, Sample(20, 20)));
  ASSERT_TRUE(Engine->PaintTo(Sample(50, 30)));
  for (int axis = 0; axis < 4; ++axis) {
    // During the stroke each of the four mirror copies holds its own remapper; the pairwise check
    // proves that no two copies share one.
    ASSERT_NE(Method()->Remapper(axis), nullptr) << axis;
    for (int other = 0; other < axis; ++other) EXPECT_NE(Method()->Remapper(axis), Method()->Remapper(other));
  }
  ASSERT_TRUE(Engine->StopPainting(Sample(50, 30)));
  // Every remapper is released once the stroke stops.
  for (int axis = 0; axis < 4; ++axis) EXPECT_EQ(Method()->Remapper(axis), nullptr) << axis;
  EXPECT_TRUE(Errors.empty());
  // Every quarter of the layer was dragged.
  const std::vector<uint8_t> after = Bytes(layer->Pixel());
  // A fresh checkerboard is the reference, since the painted layer no longer holds the original
  // pixels.
  TPixelLayer* board = NewCheckerboard(TTesselColorFormat::RGBA8);
  const std::vector<uint8_t> before = Bytes(board->Pixel());
  for (const TRect quarter :
       {TRect{0, 0, 80, 50}, TRect{80, 0, 160, 50}, TRect{0, 50, 80, 100}, TRect{80, 50, 160, 100}}) {
    bool changed = false;
    for (int y = quarter.Top; y < quarter.Bottom && !changed; ++y)
      changed = std::memcmp(&after[(y * 160 + quarter.Left) * 4], &before[(y * 160 + quarter.Left) * 4],
                            size_t(quarter.Width()) * 4) != 0;
    EXPECT_TRUE(changed) << quarter.Left << "," << quarter.Top;
  }
}

// Transparent pixels lend no colour to the interpolation, and a sample among only
// transparent pixels stays transparent with its colour channels as they were.
TEST_F(WarpMethodTest, TransparentPixelsLendNoColour) {
  for (TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA16}) {
    // Full alpha is 255 in RGBA8 and 32768 in RGBA16; anything strictly between 0 and that counts
    // as blended.
    const uint32_t opaque = format == TTesselColorFormat::RGBA8 ? 255 : 32768;
    TPixelLayer* layer = NewPaintDocument(format);
    // Hidden red under alpha 0 beside opaque blue.
    FillLayer(layer->Pixel(), [](int32_t X, int32_t, uint8_t(&C)[4]) {
      // The whole left half is clear, and in the right half every other group of three columns is
      // clear. Column 80 is clear, 81 to 83 are opaque, and 84 is clear again.
      const bool clear = X < 80 || (X / 3) % 2 == 0;
      C[0] = clear ? 0 : 255;
      C[1] = 0;
      C[2] = clear ? 255 : 0;
      C[3] = clear ? 0 : 255;
    });
    const std::vector<TPaintCorePaintInput> path = {Sample(30, 50), Sample(90, 50), Sample(130, 45)};
    // The three categories paint in turn on the same layer, each as a full stroke along the same
    // path.
    for (TPaintCoreCategory category : {Drag, ZoomOut, TwirlCW})
      ASSERT_TRUE(Stroke(WarpSettings(category, 30, 70), path));
    bool blended = false;
    for (int y = 30; y < 70; ++y)
      for (int x = 0; x < 160; ++x) {
        uint32_t r, a;
        if (format == TTesselColorFormat::RGBA8) {
          const auto p = PixelAt<TColorRGBA8>(layer->Pixel(), x, y);
          r = p.R, a = p.A;
        } else {
          const auto p = PixelAt<TColorRGBA16>(layer->Pixel(), x, y);
          r = p.R, a = p.A;
        }
        if (a > 0) {
          // A covered pixel must carry none of the R that sits only under alpha 0.
          ASSERT_EQ(r, 0u) << x << "," << y;
        }
        // At least one partly covered pixel must appear, which proves the interpolation mixed
        // clear and opaque neighbours and keeps the R check from passing vacuously.
        blended = blended || (a > 0 && a < opaque);
      }
    EXPECT_TRUE(blended);

    TPixelLayer* clear = NewPaintDocument(format);
    FillLayer(clear->Pixel(),
              [](int32_t X, int32_t Y, uint8_t(&C)[4]) { C[0] = uint8_t(X), C[1] = uint8_t(Y), C[2] = 77, C[3] = 0; });
    const std::vector<uint8_t> before = Bytes(clear->Pixel());
    for (TPaintCoreCategory category : {Drag, ZoomOut, TwirlCW})
      ASSERT_TRUE(Stroke(WarpSettings(category, 30, 70), path));
    EXPECT_EQ(Bytes(clear->Pixel()), before);
  }
}

// The impasto moves with the pixels, or alone for a depth-only brush; the warp adds no
// depth of its own.
TEST_F(WarpMethodTest, ImpastoWarpsByTheDrawToSetting) {
  struct TCase {
    TPaintCoreImpastoDrawTo DrawTo;
    bool Pixels, Depth;
  };
  for (const TCase c :
       {TCase{TPaintCoreImpastoDrawTo::Color, true, false}, TCase{TPaintCoreImpastoDrawTo::Depth, false, true},
        TCase{TPaintCoreImpastoDrawTo::ColorAndDepth, true, true}}) {
    TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA8);
    TPaintCorePaintSettings relief = Settings(PaintCoreMethodID::Cover, 1, 12);
    relief.BrushSettings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
    relief.BrushSettings.Impasto_Depth = 100;
    // Cover strokes every 8 rows from 30 to 70 build a relief under the area the twirl will cross.
    for (int y = 30; y <= 70; y += 8) ASSERT_TRUE(Stroke(relief, {Sample(30, y), Sample(130, y)}));
    ASSERT_TRUE(layer->HasImpasto());
    const std::vector<uint8_t> pixels = Bytes(layer->Pixel()), depth = Bytes(layer->Impasto());
    TPaintCorePaintSettings s = WarpSettings(TwirlCCW, 30, 100);
    s.BrushSettings.Impasto_DrawTo = c.DrawTo;
    ASSERT_TRUE(Stroke(s, {Sample(40, 50), Sample(80, 50), Sample(120, 50)}));
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    // Pixels must change exactly when DrawTo includes colour, and depth exactly when it includes
    // depth.
    EXPECT_EQ(Bytes(layer->Pixel()) != pixels, c.Pixels) << int(c.DrawTo);
    EXPECT_EQ(Bytes(layer->Impasto()) != depth, c.Depth) << int(c.DrawTo);
    // Undo must restore both planes whichever one the warp changed.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(layer->Pixel()), pixels);
    EXPECT_EQ(Bytes(layer->Impasto()), depth);
  }
}

TEST_F(WarpMethodTest, UnsupportedFormatsAreNamed) {
  NewPaintDocument(TTesselColorFormat::RGBA16);
  Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  // Starting the stroke succeeds; the failure surfaces at the first PaintTo, and its text is then
  // checked.
  ASSERT_TRUE(Engine->StartPainting(WarpSettings(ZoomOut, 20, 0), Sample(50, 50)));
  EXPECT_FALSE(Engine->PaintTo(Sample(70, 50)));
  // The result is ignored, since the stroke has already failed.
  Engine->StopPainting(Sample(70, 50));
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.front(), "Unsupported warp transformation (5)");
}

// ---- masks and layers the first dab did not foresee -------------------------------------

TPaintCoreBuffer FullMask(int32_t Width, int32_t Height, uint16_t Value) {
  // Every entry of a Gray16 buffer is set to Value. The caller frees the buffer with
  // FreePaintCoreBuffer.
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::Gray16);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) mask.Row<uint16_t>(y)[x] = Value;
  return mask;
}

TPaintCorePaintPoint At(int32_t X, int32_t Y) {
  // Only the position is set; every other field keeps its default.
  TPaintCorePaintPoint p;
  p.XPos = X;
  p.YPos = Y;
  return p;
}

// The scratch map is sized from the stroke's first dab; a later dab more than twice as
// large must still get its whole rectangle warped, exactly as if it had come first.
TEST_F(WarpMethodTest, ALaterLargerDabIsWarpedWhole) {
  const auto paint = [&](bool SmallFirst) {
    TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA8);
    // Brush size 4 makes the first dab small, and masks are then rendered directly, bypassing the
    // stroke's own dabs.
    EXPECT_TRUE(Engine->StartPainting(WarpSettings(ZoomOut, 4, 0), Sample(80, 50)));
    Engine->PaintData().SetOpacity(32768);
    TPaintCoreBuffer small = FullMask(4, 4, 0), large = FullMask(61, 61, 32768);
    // The 4x4 all-zero mask at (20, 20) sizes the scratch map. The 61x61 mask at the centre is far
    // more than twice that size.
    if (SmallFirst) Engine->Renderer().RenderMask(1, small, At(20, 20));
    Engine->Renderer().RenderMask(1, large, At(80, 50));
    // The changed map must have grown to at least the large mask's 61 columns.
    EXPECT_GE(Method()->ChangedMap(0)->Width(), 61);
    EXPECT_TRUE(Engine->StopPainting(Sample(80, 50)));
    FreePaintCoreBuffer(small);
    FreePaintCoreBuffer(large);
    return Bytes(layer->Pixel());
  };
  const std::vector<uint8_t> alone = paint(false), after = paint(true);
  TPixelLayer* board = NewCheckerboard(TTesselColorFormat::RGBA8);
  // The reference must differ from a plain board, or the equality below would prove nothing.
  ASSERT_NE(alone, Bytes(board->Pixel()));
  EXPECT_EQ(after, alone);
}

// A mask one pixel across maps onto the centre, not onto 0 / 0.
TEST_F(WarpMethodTest, AOnePixelMaskHasNoDisplacement) {
  for (uint8_t grain : {0, 100}) {
    TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGB16);
    const std::vector<uint8_t> board = Bytes(layer->Pixel());
    // Brush size 1 with a hand-made 1x1 mask, tried at grain 0 and 100.
    ASSERT_TRUE(Engine->StartPainting(WarpSettings(ZoomIn, 1, grain), Sample(80, 50)));
    Engine->PaintData().SetOpacity(32768);
    TPaintCoreBuffer dot = FullMask(1, 1, 32768);
    Engine->Renderer().RenderMask(1, dot, At(80, 50));
    // The only cell of the brush map must hold zero displacement.
    EXPECT_EQ(Method()->BrushMap().GetFixedVector(0, 0), TPaintCoreFixedPoint{}) << int(grain);
    ASSERT_TRUE(Engine->StopPainting(Sample(80, 50)));
    FreePaintCoreBuffer(dot);
    EXPECT_EQ(Bytes(layer->Pixel()), board);
  }
}

// Layers one pixel wide or high have no room to warp: they keep every pixel.
TEST_F(WarpMethodTest, OnePixelLayersAreLeftAlone) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 40}, std::pair{40, 1}}) {
    for (TPaintCoreCategory category = 0; category < 5; ++category) {
      TPixelLayer* layer = NewCheckerboard(TTesselColorFormat::RGBA8, w, h);
      const std::vector<uint8_t> before = Bytes(layer->Pixel());
      Errors.clear();
      // The path visits (0, 0), the far corner (w, h) and (0, h/2), with h/2.0 giving a half-pixel
      // y when h is odd.
      ASSERT_TRUE(Stroke(WarpSettings(category, 30, 40), {Sample(0, 0), Sample(w, h), Sample(0, h / 2.0)}));
      EXPECT_TRUE(Errors.empty()) << Errors.front();
      EXPECT_EQ(Bytes(layer->Pixel()), before) << w << "x" << h << " " << category;
    }
  }
}

// Fixed layer hashes: any change to the warp's arithmetic shows here.
TEST_F(WarpMethodTest, StrokesAreDeterministic) {
  struct THashCase {
    TTesselColorFormat Format;
    TPaintCoreCategory Category;
    uint64_t Expected;
  };
  const THashCase cases[] = {
      {TTesselColorFormat::RGBA8, 0, 6387960658662558250ull},  {TTesselColorFormat::RGBA8, 1, 14651265767111911986ull},
      {TTesselColorFormat::RGBA8, 2, 17635142384350553722ull}, {TTesselColorFormat::RGBA8, 3, 9554599194078467467ull},
      {TTesselColorFormat::RGBA8, 4, 6271958139167295918ull},  {TTesselColorFormat::RGB16, 0, 5115941348745216573ull},
      {TTesselColorFormat::RGB16, 1, 15281891834108087995ull}, {TTesselColorFormat::RGB16, 2, 13972954548636312086ull},
      {TTesselColorFormat::RGB16, 3, 26217090990342581ull},    {TTesselColorFormat::RGB16, 4, 14599321564341389067ull},
  };
  for (const THashCase& c : cases) {
    TPixelLayer* layer = NewPaintDocument(c.Format);
    FillCheckerboard(layer->Pixel(), 3);
    // A diagonal Cover stroke first adds paint over the board, so the warp moves painted pixels as
    // well as the board.
    ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 1, 25), {Sample(10, 20), Sample(150, 80)}));
    TPaintCorePaintSettings s = WarpSettings(c.Category, 23, 35);
    // Fractional positions such as 10.3 and 90.25, with a different third argument per sample,
    // feed into the hashed result.
    ASSERT_TRUE(Stroke(s, {Sample(10.3, 70.6, 0.7), Sample(90.25, 30.5, 0.9), Sample(150, 60, 0.5)}));
    // On a mismatch, the format and category are printed so the failing hash can be found in the
    // table.
    EXPECT_EQ(Hash(layer->Pixel()), c.Expected) << int(c.Format) << " " << c.Category;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
