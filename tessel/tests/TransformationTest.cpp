/*
 * Tests the affine transformation and the drawing that uses it. Scale, Rotate, Skew and Translate
 * compose a float matrix in call order; PrepareTransform turns that matrix into a fixed-point
 * inverse mapping from destination to source, and any later step clears TransformValid until it is
 * called again. Transform and Transform256 take the nearest source pixel, or its 1/256 fraction,
 * and saturate on overflow. TransformDrawTest then draws through TransformTransfer and
 * TransformFilled into buffers, a tiled bitmap and 16-bit pixels, including a mapping of its own
 * reached only through the virtual operations.
 */
#include "tessel/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;

TEST(AffineTransformationTest, ZeroScaleFactorCountsAsOneThousandth) {
  TTesselAffineTransformation a, b;
  // A zero factor is replaced by 0.001, so the matrix stays invertible for PrepareTransform.
  a.Scale(0, 2);
  b.Scale(0.001f, 2);
  EXPECT_EQ(a.Matrix(), b.Matrix());
}

TEST(AffineTransformationTest, RotationTurnsClockwiseAboutItsCentre) {
  TTesselAffineTransformation t;
  // A quarter turn sends (1, 0) to (0, -1); turning about (10, 10) leaves that centre fixed.
  t.Rotate(0, 0, 90);
  TFloatPoint p = t.TransformPoint({1, 0});
  EXPECT_NEAR(p.X, 0, 1e-6);
  EXPECT_NEAR(p.Y, -1, 1e-6);
  TTesselAffineTransformation c;
  c.Rotate(10, 10, 90);
  p = c.TransformPoint({10, 10});
  EXPECT_NEAR(p.X, 10, 1e-5);
  EXPECT_NEAR(p.Y, 10, 1e-5);
}

TEST(AffineTransformationTest, StepsApplyInTheOrderCalled) {
  TTesselAffineTransformation t;
  t.Translate(5, 0);
  t.Scale(2, 2);
  // Translating first and then scaling gives ((1 + 5) * 2, 1 * 2) = (12, 2); the other order gives
  // (1 * 2 + 5, 2) = (7, 2).
  EXPECT_EQ(t.TransformPoint({1, 1}), (TFloatPoint{12, 2}));
  TTesselAffineTransformation r;
  r.Scale(2, 2);
  r.Translate(5, 0);
  EXPECT_EQ(r.TransformPoint({1, 1}), (TFloatPoint{7, 2}));
}

TEST(AffineTransformationTest, SkewAddsTheOtherCoordinate) {
  TTesselAffineTransformation t;
  t.Skew(0.5f, 2);
  // Each coordinate gains the other times its factor: 2 + 0.5 * 4 = 4 and 4 + 2 * 2 = 8.
  EXPECT_EQ(t.TransformPoint({2, 4}), (TFloatPoint{4, 8}));
}

TEST(AffineTransformationTest, PreparedMappingTakesTheNearestSourcePixelTiesDown) {
  TTesselAffineTransformation t;
  EXPECT_FALSE(t.TransformValid());
  t.PrepareTransform();
  EXPECT_TRUE(t.TransformValid());
  int32_t x, y;
  // Transform maps a destination pixel back to its source; for the identity that is the same
  // pixel, and Transform256 gives it in 1/256 units.
  t.Transform(37, -12, x, y);
  EXPECT_EQ(x, 37);
  EXPECT_EQ(y, -12);
  t.Transform256(3, 4, x, y);
  EXPECT_EQ(x, 3 * 256);
  EXPECT_EQ(y, 4 * 256);

  t.Translate(0.5f, 0);
  EXPECT_FALSE(t.TransformValid());
  t.PrepareTransform();
  // After shifting right by 0.5, destination 10 comes from source 9.5, which goes down to 9.
  t.Transform(10, 0, x, y);
  EXPECT_EQ(x, 9);  // 9.5 rounds down
}

TEST(AffineTransformationTest, NearlySingularMatrixPreparesAsIdentity) {
  TTesselAffineTransformation t;
  t.Scale(0.000001f, 0.000001f);
  t.PrepareTransform();
  // The prepared coefficients fall back to those of the identity, with 4096 on the diagonal and 0
  // off it.
  EXPECT_EQ(t.FA, 4096);
  EXPECT_EQ(t.FE, 4096);
  EXPECT_EQ(t.FB, 0);
  EXPECT_EQ(t.FC, 0);
}

TEST(AffineTransformationTest, StronglyReducedLayersMapFarDestinationsWithoutOverflow) {
  // The inverse scales by about 10000: products far beyond 32 bits.
  TTesselAffineTransformation t;
  t.Scale(0.0001f, 10000);
  t.PrepareTransform();
  int32_t x, y;
  // The inverse scales x by 10000: 100 gives 1000000, and 300000 would give 3e9, beyond the 32-bit
  // range.
  t.Transform(100, 0, x, y);
  EXPECT_NEAR(x, 1000000, 2);
  t.Transform(300000, 0, x, y);
  EXPECT_EQ(x, INT32_MAX);  // saturates rather than wrapping
  t.Transform(-300000, 0, x, y);
  EXPECT_EQ(x, INT32_MIN);
}

TEST(AffineTransformationTest, TransformedBoundsCoverHalfPixelsAndFollowChanges) {
  TTesselAffineTransformation t;
  t.SetSrcRect({0, 0, 99, 49});
  EXPECT_EQ(t.SrcRectI(), (TRect{0, 0, 99, 49}));
  // The inclusive corners 0..99 and 0..49 cover 100 and 50 pixels, so the bounds end at 100 and
  // 50.
  EXPECT_EQ(t.GetTransformedBounds(), (TRect{0, 0, 100, 50}));
  t.Translate(10, -20);
  EXPECT_EQ(t.GetTransformedBounds(), (TRect{9, -20, 110, 30}));
  t.SetSrcRect({0.5f, 1.5f, 2.5f, 3.5f});
  // Each coordinate rounds halves to even: 0.5 to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4.
  EXPECT_EQ(t.SrcRectI(), (TRect{0, 2, 2, 4}));  // halves to even
}

TEST(AffineTransformationTest, ReverseClassKeepsTheFloatInverse) {
  TTesselAffineReverseTransformation t;
  t.Scale(2, 4);
  t.Translate(3, 1);
  t.PrepareTransform();
  // ReverseTransform undoes TransformNormal, so (5, 7) comes back within float error.
  const TFloatPoint p = t.ReverseTransform(t.TransformNormal({5, 7}));
  EXPECT_NEAR(p.X, 5, 1e-5);
  EXPECT_NEAR(p.Y, 7, 1e-5);
  TTesselAffineTransformation more;
  more.Translate(1, 1);
  t.AddTransformation(more);
  EXPECT_TRUE(t.TransformValid());  // left to the caller to prepare again
  // The added translation follows the existing steps: (0, 0) scales to (0, 0) and then moves by
  // (3, 1) and (1, 1).
  EXPECT_EQ(t.TransformPoint({0, 0}), (TFloatPoint{4, 2}));
}

class TransformDrawTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Src.SetSize(8, 8, F::RGBA8);
    Paint<uint32_t>(Src, Code);
    Dst.SetSize(16, 16, F::RGBA8);
    // Every byte is 0x11, so a pixel the draw leaves alone reads 0x11111111.
    std::memset(Dst.Bits(), 0x11, size_t(Dst.Size()));
    Transform.SetSrcRect({0, 0, 7, 7});
  }
  void Draw(const TRect& Area) {
    // Preparing here lets each test change Transform freely before drawing.
    Transform.PrepareTransform();
    TTesselTransformParams p;
    p.Transformation = &Transform;
    p.DstRect = Transform.GetTransformedBounds();
    p.DstClip = Dst.BoundsRect();
    p.Area = Area;
    p.SrcBounds = Src.BoundsRect();
    // The window's corner is placed at the area's top-left.
    p.DstWindow = TRect{Area.Left, Area.Top, 0, 0};
    p.CombineCallBack = &CopyPixel<4>;
    TransformTransfer(Dst, Src, p);
  }
  void TearDown() override {
    Src.Delete();
    EngineTest::TearDown();
  }
  uint32_t At(int X, int Y) { return BufferPixel<uint32_t>(Dst, X, Y); }

  TTesselBitmap Src;
  TTesselBuffer Dst;
  TTesselAffineTransformation Transform;
};

TEST_F(TransformDrawTest, TranslationMovesEveryPixel) {
  Transform.Translate(3, 2);
  Draw(Dst.BoundsRect());
  // Translating by (3, 2) puts source 0..7 on columns 3..10 and rows 2..9.
  EXPECT_EQ(At(3, 2), Code(0, 0));
  EXPECT_EQ(At(10, 9), Code(7, 7));
  EXPECT_EQ(At(2, 2), 0x11111111u);
  EXPECT_EQ(At(11, 9), 0x11111111u);
}

TEST_F(TransformDrawTest, EnlargingRepeatsNearestPixels) {
  Transform.Scale(2, 2);
  Draw(Dst.BoundsRect());
  // The bounds end at ceil(14 + 0.5): pixel 15 lies on the image's edge and stays.
  for (int x = 0; x < 15; ++x) EXPECT_EQ(At(x, 5), Code(x / 2, 2)) << x;
  EXPECT_EQ(At(15, 5), 0x11111111u);
}

TEST_F(TransformDrawTest, RotationLeavesPixelsWithoutSourceAlone) {
  Transform.Rotate(4, 4, 45);
  Transform.Translate(4, 4);
  Draw(Dst.BoundsRect());
  // The rotation is about the source centre (4, 4), which the translation then moves to (8, 8);
  // the far corners have no source and stay.
  EXPECT_EQ(At(8, 8), Code(4, 4));
  EXPECT_EQ(At(0, 0), 0x11111111u);
  EXPECT_EQ(At(15, 15), 0x11111111u);
}

TEST_F(TransformDrawTest, AreaOutsideTheBoundsDrawsNothing) {
  // Translating by (20, 20) puts the whole image outside the 16 by 16 destination.
  Transform.Translate(20, 20);
  Draw(TRect{0, 0, 16, 16});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(x, y), 0x11111111u);
}

TEST_F(TransformDrawTest, SourceRectangleBeyondTheBitmapReadsOnlyTheBitmap) {
  Transform.SetSrcRect({0, 0, 11, 11});
  Transform.Translate(2, 2);
  Transform.PrepareTransform();
  // The bounds given for the source are 12 by 12, larger than the 8 by 8 bitmap, yet only the
  // bitmap's pixels may be read: (9, 9) is source (7, 7), and (10, 9) has none.
  TTesselTransformParams p{&Transform, Transform.GetTransformedBounds(), Dst.BoundsRect(), Dst.BoundsRect(),
                           TRect{0, 0, 12, 12}, {0, 0, 0, 0}, &CopyPixel<4>};
  TransformTransfer(Dst, Src, p);
  EXPECT_EQ(At(9, 9), Code(7, 7));
  EXPECT_EQ(At(10, 9), 0x11111111u);
  EXPECT_EQ(At(9, 10), 0x11111111u);
}

TEST_F(TransformDrawTest, OnePixelWideAreaIsDrawn) {
  // With the identity, an area one column wide draws only column 5, pixel for pixel.
  Draw(TRect{5, 0, 6, 8});
  for (int y = 0; y < 8; ++y) EXPECT_EQ(At(5, y), Code(5, y));
  EXPECT_EQ(At(4, 0), 0x11111111u);
}

TEST_F(TransformDrawTest, HostileRectanglesAndMatricesStayInsideTheMaps) {
  const TRect rects[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX - 1, 0, INT32_MAX, 5}, {3, 3, 2, 2},
                         {-100, -100, 5, 5}, {0, 0, 16, 16}};
  // Each scale is paired with its inverse, so the prepared mapping covers tiny, normal and huge
  // factors; Clear resets the steps between rounds.
  const float scales[] = {1e-4f, 1, 3e4f};
  for (float scale : scales) {
    Transform.Clear();
    Transform.Scale(scale, 1 / scale);
    Transform.Rotate(1, 2, 17);
    Transform.PrepareTransform();
    for (const TRect& a : rects)
      for (const TRect& b : rects) {
        // The rectangles fill the destination bounds, clip, area and source bounds in turn, so
        // every pair is tried in each role.
        TTesselTransformParams p{&Transform, a, b, a, b, {b.Left, b.Top, 0, 0}, &CopyPixel<4>};
        TransformTransfer(Dst, Src, p);
        TTesselTransformFilledParams f{&Transform, a, [](int32_t, int32_t, const void* S, void* D, uint32_t) {
                                         std::memcpy(D, S, 4);
                                       }};
        TransformFilled(Dst, Src, f);
      }
  }
}

TEST_F(TransformDrawTest, GreySourcesDrawNothing) {
  TTesselBitmap grey;
  grey.SetSize(8, 8, F::Gray8);
  // An 8-bit grey source with a 4-byte callback draws nothing, and Dst keeps its 0x11 bytes.
  TTesselBitmapHelper::Clear(grey, uint8_t(7));
  Transform.PrepareTransform();
  TTesselTransformParams p{&Transform, {0, 0, 16, 16}, {0, 0, 16, 16}, {0, 0, 16, 16}, grey.BoundsRect(), {}, &CopyPixel<4>};
  TransformTransfer(Dst, grey, p);
  EXPECT_EQ(At(0, 0), 0x11111111u);
}

TEST_F(TransformDrawTest, TiledDestinationReceivesTheSamePixels) {
  TTesselBitmap tiled;
  tiled.SetSize(100, 70, F::RGBA8);
  Transform.Translate(60, 60);
  Transform.PrepareTransform();
  TTesselTransformParams p{&Transform, Transform.GetTransformedBounds(), tiled.BoundsRect(), tiled.BoundsRect(),
                           Src.BoundsRect(), {0, 0, 0, 0}, &CopyPixel<4>};
  TransformTransfer(tiled, Src, p);
  // A translation by (60, 60) puts the image across tile edges of the 100 by 70 bitmap; pixels
  // left untouched read 0.
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 60, 60), Code(0, 0));
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 67, 67), Code(7, 7));
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 59, 60), 0u);
}

TEST_F(TransformDrawTest, SixteenBitSourcesDrawWholePixels) {
  TTesselBitmap wide;
  wide.SetSize(4, 4, F::RGBA16);
  Paint<TColorRGBA16>(wide, [](int X, int Y) { return TColorRGBA16{uint16_t(X), uint16_t(Y), 1000, 32768}; });
  TTesselBuffer out;
  out.SetSize(8, 8, F::RGBA16);
  std::memset(out.Bits(), 0, size_t(out.Size()));
  Transform.SetSrcRect({0, 0, 3, 3});
  Transform.Translate(2, 1);
  Transform.PrepareTransform();
  TTesselTransformParams p{&Transform, Transform.GetTransformedBounds(), out.BoundsRect(), out.BoundsRect(),
                           wide.BoundsRect(), {0, 0, 0, 0}, &CopyPixel<8>};
  TransformTransfer(out, wide, p);
  // Destination (5, 4) comes from source (3, 3) after the translation by (2, 1); both coordinate
  // channels read 3 and the alpha stays whole, so all 8 bytes were copied.
  const auto px = BufferPixel<TColorRGBA16>(out, 5, 4);
  EXPECT_EQ(px.B, 3);
  EXPECT_EQ(px.G, 3);
  EXPECT_EQ(px.A, 32768);
}

// A mapping of its own, reached only through the virtual operations: a mirror.
class TMirror : public TTesselTransformation {
 public:
  // Mirrors across the vertical centre of the 8-pixel image: destination x comes from source 7 -
  // x.
  void Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) override {
    SrcX = 7 - DstX;
    SrcY = DstY;
  }
  void Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) override {
    Transform(DstX, DstY, SrcX, SrcY);
    SrcX *= 256, SrcY *= 256;
  }
  // No preparation is needed; setting the flag is enough for the drawing code to proceed.
  void PrepareTransform() override { FTransformValid = true; }
  TRect GetTransformedBounds() override { return TRect{0, 0, 8, 8}; }
};

TEST_F(TransformDrawTest, OtherTransformationsAreReachedThroughTheirMapping) {
  TMirror mirror;
  mirror.SetSrcRect({0, 0, 7, 7});
  TTesselTransformParams p{&mirror, {0, 0, 8, 8}, Dst.BoundsRect(), Dst.BoundsRect(), Src.BoundsRect(), {0, 0, 0, 0},
                           &CopyPixel<4>};
  TransformTransfer(Dst, Src, p);
  EXPECT_EQ(At(0, 3), Code(7, 3));
  EXPECT_EQ(At(7, 3), Code(0, 3));
  // Column 8 lies outside the fixed 0..8 bounds and is not drawn.
  EXPECT_EQ(At(8, 3), 0x11111111u);
}

TEST_F(TransformDrawTest, FilledDrawClearsAroundARotatedImage) {
  Transform.Rotate(4, 4, 45);
  Transform.Translate(4, 4);
  Transform.PrepareTransform();
  TTesselTransformFilledParams p;
  p.Transformation = &Transform;
  p.ClippingRect = Dst.BoundsRect();
  p.ClearColor = TColorRGBA8{1, 2, 3, 4};
  int calls = 0;
  p.FillCallBack = [&](int32_t, int32_t, const void* F, void* B, uint32_t M) {
    ++calls;
    // Every call here receives a mask of 255.
    EXPECT_EQ(M, 255u);
    std::memcpy(B, F, 4);
  };
  TransformFilled(Dst, Src, p);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(At(8, 8), Code(4, 4));
  const TRect bounds = Transform.GetTransformedBounds();
  // A pixel inside the bounds but outside the rotated square gets the clear colour, bytes 1, 2, 3
  // and 4 in that order.
  EXPECT_EQ(At(bounds.Left + 1, bounds.Top + 1), 0x04030201u);
  EXPECT_EQ(At(0, 15), 0x11111111u);  // outside the transformed bounds
}

TEST_F(TransformDrawTest, FilledDrawLeavesAClipWithoutSourceUntouched) {
  Transform.Rotate(4, 4, 45);
  Transform.Translate(4, 4);
  Transform.PrepareTransform();
  TTesselTransformFilledParams p;
  p.Transformation = &Transform;
  p.ClippingRect = TRect{0, 0, 3, 3};  // a corner the rotated square does not reach
  p.ClearColor = TColorRGBA8{1, 2, 3, 4};
  p.FillCallBack = [](int32_t, int32_t, const void* F, void* B, uint32_t) { std::memcpy(B, F, 4); };
  TransformFilled(Dst, Src, p);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(x, y), 0x11111111u);
}

}  // namespace
}  // namespace velvorin
