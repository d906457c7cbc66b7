/*
 * Tests affine resampling of bitmaps, plus whole-pixel rotation and mirroring. The point-table
 * test compares the rows CreatePointBuffer256 builds with Transform256 applied pixel by pixel and
 * then clipped. TBitmapTransformation::Transform is run with nearest and bilinear sampling to
 * check the fill colour, alpha weighting, edge blending, progress reports and pinned FNV hashes.
 * ExpectEveryLevelGivesTheScalarBits reruns one transformation at each instruction-set level and
 * demands the scalar bytes. TShift supplies exact 24.8 sample offsets, and PrepareRotation sizes a
 * target to a rotation's bounds. RotateTest covers TBitmapRotate quarter turns and TBitmapMirror,
 * including the refusal of empty bitmaps.
 */
#include "document/bitmap/Transformation.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/bitmap/Helper.h"
#include "document/bitmap/Mirror.h"
#include "document/bitmap/Rotate.h"
#include "document/bitmap/tests/BitmapTestSupport.h"
#include "services/StartupShutdown.h"
#include "tessel/BitmapHelper.h"
#include "tessel/InstructionSet.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;
using TQuality = TBitmapTransformQuality;

class TransformationTest : public DocumentBitmapTest {};

// The fixed-point table of a piece, built row by row, holds for every pixel what the
// transformation maps it to one at a time, with the clip applied: for turned, shrunk,
// skewed and strongly shrunk layers (whose inverse saturates).
TEST(TransformationPointTableTest, RowsMatchThePixelMapping) {
  struct TCase {
    float Angle, Scale, SkewX;
  };
  // Scale 0.001 is the strongly shrunk case whose inverse saturates; its points must still match
  // Transform256 one by one.
  for (const TCase c : {TCase{30, 1, 0}, TCase{0, 0.5f, 0}, TCase{-73, 2, 0.3f}, TCase{10, 0.001f, 0}}) {
    TTesselAffineReverseTransformation t;
    t.Rotate(50, 40, c.Angle);
    t.Scale(c.Scale, c.Scale);
    t.Skew(c.SkewX, 0);
    t.Translate(-7.25f, 3.5f);
    // PrepareTransform comes after all the Rotate, Scale, Skew and Translate calls, so both the
    // point buffer and Transform256 below use the complete mapping.
    t.PrepareTransform();
    // The first clip is wide enough that no mapped point falls outside it; the second one rejects
    // many of them.
    for (const TRect clip : {TRect{-100000, -100000, 100000, 100000}, TRect{3, 5, 60, 41}}) {
      const TRect area{-5, -3, 90, 70};  // inclusive corners
      TPointBuffer points;
      TRect used;
      // The buffer is row-major over the inclusive area, 96 x 74 points, which matches the walk of
      // p below. The used rectangle is filled but not checked here.
      TBitmapTransformationHelper::CreatePointBuffer256(points, clip, area, t, used);
      const TPoint* p = points.Data();
      for (int32_t y = area.Top; y <= area.Bottom; ++y)
        for (int32_t x = area.Left; x <= area.Right; ++x, ++p) {
          int32_t sx, sy;
          t.Transform256(x, y, sx, sy);
          // The clip test uses the integer pixel (position >> 8), with Right and Bottom exclusive;
          // a point outside it becomes NoSourcePoint.
          const bool inside = (sx >> 8) >= clip.Left && (sx >> 8) < clip.Right && (sy >> 8) >= clip.Top &&
                              (sy >> 8) < clip.Bottom;
          const TPoint expected = inside ? TPoint{sx, sy} : NoSourcePoint;
          ASSERT_EQ(*p, expected) << c.Angle << " " << c.Scale << " at " << x << "," << y;
        }
    }
  }
}

std::vector<uint8_t> ReadBytes(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> bytes(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), bytes.data());
  return bytes;
}

// The same 64-bit FNV-1a hash the scale tests use to pin outputs.
uint64_t Fnv(const std::vector<uint8_t>& Bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : Bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

void PaintNoise(TTesselBitmap& Bitmap, uint32_t Seed, bool Ragged) {
  // The seeded engine keeps the content, and with it the golden hashes, repeatable.
  std::mt19937 random(Seed);
  std::vector<uint8_t> bytes(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(random());
  // With Ragged set, each fourth byte (the alpha of a 4-byte pixel) is zeroed with a chance of one
  // in five.
  if (Ragged)
    for (size_t i = 3; i < bytes.size(); i += 4)
      if (random() % 5 == 0) bytes[i] = 0;
  TTesselBitmapHelper::WriteRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), bytes.data());
}

// Destination (x, y) reads source (x, y) shifted by a fixed 24.8 offset: sample
// positions with exactly chosen fractions.
class TShift : public TTesselTransformation {
 public:
  // Bounds cover the target size. Callers may replace the source rectangle afterwards to describe
  // a larger source, as the bilinear cases do.
  TShift(int32_t Width, int32_t Height, int32_t X256, int32_t Y256) : FX(X256), FY(Y256) {
    SetSrcRect(TFloatRect{0, 0, float(Width), float(Height)});
    FBounds = TRect{0, 0, Width, Height};
  }
  void Transform(int32_t X, int32_t Y, int32_t& SX, int32_t& SY) override {
    Transform256(X, Y, SX, SY);
    // Dropping the 8 fraction bits gives the whole source pixel; for example, X = 0 with X256 =
    // 384 maps to pixel 1.
    SX >>= 8, SY >>= 8;
  }
  void Transform256(int32_t X, int32_t Y, int32_t& SX, int32_t& SY) override {
    // For example, X = 0 with X256 = 128 gives 128, halfway between source pixels 0 and 1.
    SX = X * 256 + FX, SY = Y * 256 + FY;
  }
  // There is no matrix to build, so only FTransformValid is set.
  void PrepareTransform() override { FTransformValid = true; }
  TRect GetTransformedBounds() override { return FBounds; }

 private:
  int32_t FX, FY;
  TRect FBounds;
};

// A free rotation about the source centre, moved so its bounds start at (0, 0);
// Dst gets the bounds' size.
void PrepareRotation(TTesselAffineTransformation& T, TTesselBitmap& Src, TTesselBitmap& Dst, float Degrees) {
  T.SetSrcRect(TFloatRect{0, 0, float(Src.Width()), float(Src.Height())});
  T.Rotate(Src.Width() / 2.0f, Src.Height() / 2.0f, Degrees);
  // Prepared once so that GetTransformedBounds reflects the rotation, then translated by minus the
  // bounds' corner and prepared again, so the bounds start at (0, 0).
  T.PrepareTransform();
  const TRect b = T.GetTransformedBounds();
  T.Translate(float(-b.Left), float(-b.Top));
  T.PrepareTransform();
  Dst.SetSize(b.Width(), b.Height(), Src.ColorFormat());
}

TEST_F(TransformationTest, AColourOfNoFormatIsRefusedAndTheTargetKept) {
  TTesselBitmap src, dst;
  src.SetSize(8, 8, F::RGB8);
  dst.SetSize(8, 8, F::RGB8);
  FillAll(dst, TColorRGB8{7, 7, 7});
  TTesselAffineTransformation t;
  t.SetSrcRect(TFloatRect{0, 0, 8, 8});
  // A default-constructed TBitmapTransformColor carries no format, so Transform returns false and
  // dst keeps its 7,7,7 fill.
  EXPECT_FALSE(TBitmapTransformation::Transform(src, dst, t, TQuality::Nearest, TBitmapTransformColor()));
  EXPECT_EQ(GetPixel<TColorRGB8>(dst, 3, 3), (TColorRGB8{7, 7, 7}));
}

// Bilinear samples on whole pixels give the pixels back, save that a pixel without
// coverage comes back empty.
TEST_F(TransformationTest, IdentityCopiesEveryPixelWithBothSamplers) {
  for (TQuality quality : {TQuality::Nearest, TQuality::Linear}) {
    TTesselBitmap src, dst;
    src.SetSize(150, 140, F::RGBA8);
    dst.SetSize(150, 140, F::RGBA8);
    PaintNoise(src, 5, true);
    TTesselAffineTransformation t;
    t.SetSrcRect(TFloatRect{0, 0, 150, 140});
    ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, t, quality, TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0})));
    std::vector<uint8_t> expected = ReadBytes(src);
    // Bilinear sampling on whole pixels still turns a zero-alpha pixel into the empty pixel, so
    // the expected colour bytes of transparent pixels are zeroed; nearest sampling copies them
    // unchanged.
    if (quality == TQuality::Linear)
      for (size_t i = 0; i < expected.size(); i += 4)
        if (expected[i + 3] == 0) expected[i] = expected[i + 1] = expected[i + 2] = 0;
    EXPECT_EQ(ReadBytes(dst), expected) << int(quality);
  }
}

// Pieces outside the transformed bounds are left alone; inside them, pixels
// without source take the colour.
TEST_F(TransformationTest, PixelsWithoutSourceTakeTheColourOnlyInsideTheBounds) {
  TTesselBitmap src, dst;
  src.SetSize(100, 60, F::RGB8);
  FillAll(src, TColorRGB8{50, 60, 70});
  dst.SetSize(400, 60, F::RGB8);
  FillAll(dst, TColorRGB8{1, 1, 1});
  TTesselAffineTransformation t;
  t.SetSrcRect(TFloatRect{0, 0, 100, 60});
  // The source lands on target columns 250..349. Columns outside the transformed bounds must keep
  // the 1,1,1 fill, and columns inside them with no source take 9,8,7.
  t.Translate(250, 0);
  ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, t, TQuality::Nearest, TBitmapTransformColor(TColorRGB8{9, 8, 7})));
  const TRect bounds = t.GetTransformedBounds();
  for (int x = 0; x < 400; ++x) {
    const TColorRGB8 p = GetPixel<TColorRGB8>(dst, x, 30);
    if (x < bounds.Left || x >= bounds.Right)
      EXPECT_EQ(p, (TColorRGB8{1, 1, 1})) << x;
    else if (x >= 250 && x < 350)
      EXPECT_EQ(p, (TColorRGB8{50, 60, 70})) << x;
    else
      EXPECT_EQ(p, (TColorRGB8{9, 8, 7})) << x;
  }
}

struct TLinearCase {
  int32_t X256;      // sample position of destination column 0
  uint8_t Expected;  // grey value there
};

// Source row 0, 100, 200, 250 with the colour 10 beyond it.
TEST_F(TransformationTest, BilinearFractionsAndNeighboursBeyondTheEdge) {
  const TLinearCase cases[] = {
      {0, 0},          // on the pixel
      {255, 100},      // the largest fraction counts as the whole step
      {128, 50},       // 100 x 128 / 255 = 50.2
      {2 * 256, 200},  //
      {3 * 256 + 128, 130},  // 250 x 127/255 + 10 x 128/255 = 129.55: the edge blends into the colour
  };
  TTesselBitmap src;
  src.SetSize(4, 1, F::Gray8);
  const uint8_t row[] = {0, 100, 200, 250};
  TTesselBitmapHelper::WriteRect(src, 0, 0, 4, 1, row);
  for (const TLinearCase& c : cases) {
    TTesselBitmap dst;
    dst.SetSize(1, 1, F::Gray8);
    // The one-pixel target samples at c.X256. The source rectangle is then widened to all four
    // pixels, so samples past the last pixel blend with the colour 10.
    TShift shift(1, 1, c.X256, 0);
    shift.SetSrcRect(TFloatRect{0, 0, 4, 1});
    ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, shift, TQuality::Linear, TBitmapTransformColor(uint8_t(10))));
    EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 0), c.Expected) << c.X256;
  }
}

TEST_F(TransformationTest, BilinearColoursAreWeightedByAlpha) {
  TTesselBitmap src, dst;
  src.SetSize(2, 1, F::RGBA8);
  // An opaque pixel next to a transparent one that holds a different colour.
  const TColorRGBA8 row[] = {{0, 0, 255, 255}, {0, 255, 0, 0}};
  TTesselBitmapHelper::WriteRect(src, 0, 0, 2, 1, row);
  dst.SetSize(1, 1, F::RGBA8);
  TShift shift(1, 1, 128, 0);
  shift.SetSrcRect(TFloatRect{0, 0, 2, 1});
  ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, shift, TQuality::Linear,
                                               TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0})));
  // At fraction 128, alpha is 255 x 127/255 = 127. Because colours are weighted by alpha, the
  // transparent neighbour's colour adds nothing, leaving {0, 0, 255}.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 0, 0), (TColorRGBA8{0, 0, 255, 127}));
}

// A sample whose alpha rounds to 0 is the empty pixel, whatever the pixel before it
// in the row held.
TEST_F(TransformationTest, FullyTransparentNeighbourhoodGivesTheEmptyPixel) {
  TTesselBitmap src, dst;
  src.SetSize(8, 8, F::RGBA8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) PutPixel(src, x, y, y < 4 ? TColorRGBA8{0, 0, 255, 255} : TColorRGBA8{40, 50, 60, 0});
  dst.SetSize(8, 8, F::RGBA8);
  FillAll(dst, TColorRGBA8{1, 2, 3, 4});
  // A zero shift samples each pixel on itself. Transparent pixels must come back all zero, not
  // with their own colour, the 9,9,9,0 fill or the target's earlier 1,2,3,4.
  TShift shift(8, 8, 0, 0);
  ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, shift, TQuality::Linear,
                                               TBitmapTransformColor(TColorRGBA8{9, 9, 9, 0})));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(GetPixel<TColorRGBA8>(dst, x, y), (y < 4 ? TColorRGBA8{0, 0, 255, 255} : TColorRGBA8{0, 0, 0, 0}))
          << x << ", " << y;
}

TEST_F(TransformationTest, GoldenFreeRotation) {
  struct TGolden {
    TQuality Quality;
    F Format;
    uint64_t Hash;
  } goldens[] = {{TQuality::Nearest, F::RGBA8, 15413438396303575548ull},
                  {TQuality::Linear, F::RGBA8, 13624217084127950094ull},
                  {TQuality::Linear, F::RGB16, 18288447021923688919ull}};
  for (const TGolden& g : goldens) {
    TTesselBitmap src, dst;
    src.SetSize(150, 100, g.Format);
    // Ragged alpha applies to RGBA8 only.
    PaintNoise(src, 77, g.Format == F::RGBA8);
    TTesselAffineTransformation t;
    PrepareRotation(t, src, dst, 15);
    // RGBA8 fills with the empty pixel; RGB16 fills with every channel at 32768, the top of the
    // 16-bit range.
    const TBitmapTransformColor color =
        g.Format == F::RGBA8 ? TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0}) : TBitmapTransformColor(TColorRGB16{32768, 32768, 32768});
    ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, t, g.Quality, color));
    EXPECT_EQ(Fnv(ReadBytes(dst)), g.Hash) << int(g.Quality) << " " << int(g.Format);
  }
}

// Src through Move (a transformation of Src's rectangle, moved to start at (0, 0)) at
// every instruction-set level the processor runs: each level gives the scalar bytes.
void ExpectEveryLevelGivesTheScalarBits(TTesselBitmap& Src, const TBitmapTransformColor& Color,
                                        const std::function<void(TTesselAffineTransformation&)>& Move,
                                        const std::string& What) {
  // The level is saved so the caller's level can be restored. Failures use EXPECT and break rather
  // than ASSERT, so SetInstructionSet(saved) is still reached.
  const TTesselInstructionSet saved = InstructionSet();
  std::vector<uint8_t> reference;
  // Scalar comes first, so reference is filled before any vector level is compared against it;
  // levels the processor lacks are skipped.
  for (const TTesselInstructionSet level :
       {TTesselInstructionSet::Scalar, TTesselInstructionSet::SSE2, TTesselInstructionSet::AVX2}) {
    if (SetInstructionSet(level) != level) continue;
    TTesselAffineTransformation t;
    t.SetSrcRect(TFloatRect{0, 0, float(Src.Width()), float(Src.Height())});
    // Move adds its steps to the source-rectangle mapping. The prepare, translate, prepare
    // sequence of PrepareRotation then moves the bounds to (0, 0) and sizes dst.
    Move(t);
    t.PrepareTransform();
    const TRect b = t.GetTransformedBounds();
    t.Translate(float(-b.Left), float(-b.Top));
    t.PrepareTransform();
    TTesselBitmap dst;
    dst.SetSize(b.Width(), b.Height(), Src.ColorFormat());
    const bool done = TBitmapTransformation::Transform(Src, dst, t, TQuality::Linear, Color);
    EXPECT_TRUE(done) << What;
    if (!done) break;
    if (level == TTesselInstructionSet::Scalar)
      reference = ReadBytes(dst);
    else
      EXPECT_EQ(Fnv(ReadBytes(dst)), Fnv(reference)) << What << " level " << int(level);
  }
  SetInstructionSet(saved);
}

// Every instruction-set level samples bilinearly with the scalar rule's bits: noise
// with ragged alpha (faint coverage included) turned, shrunk and skewed, its edges
// blending into an opaque fill colour, in each format the vector rows take.
TEST_F(TransformationTest, BilinearLevelsGiveTheScalarBits) {
  // Channel values for the 8-bit fill colours. fill[3] = 255 makes the RGBA8 fill opaque, so edges
  // blend into a visible colour.
  const uint8_t fill[8] = {200, 17, 90, 255, 3, 128, 64, 128};
  for (const F format : {F::RGB8, F::Impasto8, F::RGBA8, F::RGB16, F::Impasto16, F::RGBA16}) {
    TTesselBitmap src;
    src.SetSize(97, 83, format);
    // Raw noise bytes; for the 16-bit formats they are replaced by the words written below.
    PaintNoise(src, 11, format == F::RGBA8);
    if (format == F::RGBA16 || format == F::RGB16 || format == F::Impasto16) {
      // 16-bit channels hold 0..32768.
      std::vector<uint16_t> words(size_t(src.Width()) * src.Height() * src.Bpp() / 2);
      std::mt19937 random(3);
      // The modulus 32769 makes the values cover 0..32768 inclusive.
      for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(random() % 32769);
      if (format == F::RGBA16)
        for (size_t i = 3; i < words.size(); i += 4)
          if (random() % 4 == 0) words[i] = uint16_t(random() % 3);
      TTesselBitmapHelper::WriteRect(src, 0, 0, src.Width(), src.Height(), words.data());
    }
    TBitmapTransformColor color(TColorGray8{0});
    switch (format) {
      case F::RGBA8: color = TBitmapTransformColor(TColorRGBA8{fill[0], fill[1], fill[2], fill[3]}); break;
      case F::RGB8: color = TBitmapTransformColor(TColorRGB8{fill[0], fill[1], fill[2]}); break;
      case F::Impasto8: color = TBitmapTransformColor(TColorImp8{fill[0], fill[1], fill[2]}); break;
      case F::RGBA16: color = TBitmapTransformColor(TColorRGBA16{1000, 32768, 7, 20000}); break;
      case F::RGB16: color = TBitmapTransformColor(TColorRGB16{1000, 32768, 7}); break;
      // Of the formats in the loop, only Impasto16 reaches the default case.
      default: color = TBitmapTransformColor(TColorImp16{16448, 300, 32768}); break;
    }
    // Angle 0 still scales by 0.61 x 1.37 and skews, so no run is a plain copy.
    for (const float angle : {0.0f, 15.0f, -73.0f})
      ExpectEveryLevelGivesTheScalarBits(
          src, color,
          [angle](TTesselAffineTransformation& T) {
            T.Rotate(40, 30, angle);
            T.Scale(0.61f, 1.37f);
            T.Skew(0.2f, 0);
          },
          std::to_string(int(format)) + " angle " + std::to_string(angle));
  }
}

// Masks (one channel, a selection being transformed) shrunk, turned and grown: every
// level gives the scalar sampler's bytes, along the edges and the row ends too.
TEST_F(TransformationTest, BilinearLevelsGiveTheScalarBitsForMasks) {
  struct TMove {
    float Angle, Scale;
  };
  for (const F format : {F::Gray8, F::Gray16}) {
    TTesselBitmap src;
    src.SetSize(97, 83, format);
    PaintNoise(src, 5, false);
    TBitmapTransformColor color(TColorGray8{77});
    if (format == F::Gray16) {
      // 16-bit channels hold 0..32768; whole runs at both ends of the range.
      std::vector<uint16_t> words(size_t(src.Width()) * src.Height());
      std::mt19937 random(9);
      for (size_t i = 0; i < words.size(); ++i)
        words[i] = (i / 40) % 4 == 0 ? 32768 : (i / 40) % 4 == 1 ? 0 : uint16_t(random() % 32769);
      TTesselBitmapHelper::WriteRect(src, 0, 0, src.Width(), src.Height(), words.data());
      color = TBitmapTransformColor(TColorGray16{20000});
    }
    // Shrink to half, turn by 30 degrees, and double.
    for (const TMove move : {TMove{0, 0.5f}, TMove{30, 1}, TMove{0, 2}})
      ExpectEveryLevelGivesTheScalarBits(
          src, color,
          [move](TTesselAffineTransformation& T) {
            // The point 48.5, 41.5 is the middle of the 97 x 83 source.
            T.Rotate(48.5f, 41.5f, move.Angle);
            T.Scale(move.Scale, move.Scale);
          },
          std::to_string(int(format)) + " angle " + std::to_string(move.Angle) + " scale " +
              std::to_string(move.Scale));
  }
}

// A uniform opaque picture turned by 15 degrees: the colour inside, the fill colour
// outside the corners, partial coverage only along the edges.
TEST_F(TransformationTest, FreeRotationKeepsTheInsideAndBlendsOnlyTheEdges) {
  TTesselBitmap src, dst;
  src.SetSize(200, 120, F::RGBA8);
  FillAll(src, TColorRGBA8{20, 40, 60, 255});
  TTesselAffineTransformation t;
  PrepareRotation(t, src, dst, 15);
  ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, t, TQuality::Linear, TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0})));
  // The centre lies far from any edge, so it keeps the exact colour.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, dst.Width() / 2, dst.Height() / 2), (TColorRGBA8{20, 40, 60, 255}));
  // The corners of a 15-degree rotation's bounds lie outside the turned rectangle.
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, 0, 0), (TColorRGBA8{0, 0, 0, 0}));
  EXPECT_EQ(GetPixel<TColorRGBA8>(dst, dst.Width() - 1, dst.Height() - 1), (TColorRGBA8{0, 0, 0, 0}));
  int partial = 0;
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      const TColorRGBA8 p = GetPixel<TColorRGBA8>(dst, x, y);
      if (p.A == 0) continue;
      // Covered pixels keep the colour exactly; only alpha varies along the edges.
      ASSERT_EQ(p, (TColorRGBA8{20, 40, 60, p.A})) << x << ", " << y;
      if (p.A < 255) ++partial;
    }
  EXPECT_GT(partial, 0);
  // The bound 4 x (W + H), twice the perimeter of the bounds, confines partial pixels to a thin
  // band along the edges.
  EXPECT_LT(partial, 2 * (dst.Width() + dst.Height()) * 2);
}

TEST_F(TransformationTest, ProgressCountsPiecesToHundred) {
  TTesselBitmap src, dst;
  src.SetSize(300, 300, F::RGB8);
  TTesselAffineTransformation t;
  PrepareRotation(t, src, dst, 30);
  int last = 0;
  ASSERT_TRUE(TBitmapTransformation::Transform(src, dst, t, TQuality::Linear, TBitmapTransformColor(TColorRGB8{0, 0, 0}),
                                               [&](uint8_t Percent) { last = Percent; }));
  // The last report must be exactly 100.
  EXPECT_EQ(last, 100);
}

class RotateTest : public DocumentBitmapTest {};

// Source 3 x 2, pixel value 10 x row + column.
struct TRotateCase {
  TBitmapRotateAngle Angle;
  int32_t W, H;
  std::vector<uint8_t> Expected;
};

TEST_F(RotateTest, QuarterTurnsMoveEveryPixel) {
  // CW90 gives 2 x 3, and each target row reads one source column bottom-up: (10, 0), then (11,
  // 1), then (12, 2).
  const TRotateCase cases[] = {
      {TBitmapRotateAngle::CW90, 2, 3, {10, 0, 11, 1, 12, 2}},
      {TBitmapRotateAngle::CW180, 3, 2, {12, 11, 10, 2, 1, 0}},
      {TBitmapRotateAngle::CW270, 2, 3, {2, 12, 1, 11, 0, 10}},
  };
  TTesselBitmap src;
  src.SetSize(3, 2, F::Gray8);
  const uint8_t pixels[] = {0, 1, 2, 10, 11, 12};
  TTesselBitmapHelper::WriteRect(src, 0, 0, 3, 2, pixels);
  for (const TRotateCase& c : cases) {
    TTesselBitmap dst;
    // The centre (1.5, 1) is the middle of the 3 x 2 source; Rotate sizes dst and gives it the
    // source format.
    ASSERT_TRUE(TBitmapRotate::Rotate(src, dst, TFloatPoint{1.5f, 1}, c.Angle));
    EXPECT_EQ(dst.Width(), c.W);
    EXPECT_EQ(dst.Height(), c.H);
    EXPECT_EQ(dst.ColorFormat(), F::Gray8);
    EXPECT_EQ(ReadBytes(dst), c.Expected) << int(c.Angle);
  }
}

TEST_F(RotateTest, WholePixelsMoveInSixteenBitsAndAcrossTiles) {
  TTesselBitmap src, turned, back;
  // 16-bit RGBA spread over more than one tile; turning there and back must restore the exact
  // bytes.
  src.SetSize(130, 70, F::RGBA16);
  PaintNoise(src, 3, false);
  ASSERT_TRUE(TBitmapRotate::Rotate(src, turned, {}, TBitmapRotateAngle::CW90));
  ASSERT_TRUE(TBitmapRotate::Rotate(turned, back, {}, TBitmapRotateAngle::CW270));
  EXPECT_EQ(ReadBytes(back), ReadBytes(src));
  TTesselBitmap half, whole;
  ASSERT_TRUE(TBitmapRotate::Rotate(src, half, {}, TBitmapRotateAngle::CW180));
  ASSERT_TRUE(TBitmapRotate::Rotate(half, whole, {}, TBitmapRotateAngle::CW180));
  EXPECT_EQ(ReadBytes(whole), ReadBytes(src));
  // A half turn moves the last pixel (129, 69) to (0, 0).
  EXPECT_EQ(GetPixel<TColorRGBA16>(half, 0, 0), GetPixel<TColorRGBA16>(src, 129, 69));
}

TEST_F(RotateTest, AnEmptySourceIsRefusedAndAnUnknownAngleRaises) {
  TTesselBitmap src, dst;
  // A source with no size is refused with false.
  EXPECT_FALSE(TBitmapRotate::Rotate(src, dst, {}, TBitmapRotateAngle::CW90));
  src.SetSize(4, 4, F::RGB8);
  // An angle outside the enumerators throws ENotImplemented, and dst.UpdateCount stays 0, so
  // neither call changed dst.
  EXPECT_THROW(TBitmapRotate::Rotate(src, dst, {}, TBitmapRotateAngle(7)), ENotImplemented);
  EXPECT_EQ(dst.UpdateCount(), 0);
}

struct TMirrorCase {
  TBitmapMirrorKind Kind;
  std::vector<uint8_t> Expected;
};

TEST_F(RotateTest, MirrorsKeepTheMiddleOfOddLines) {
  const TMirrorCase cases[] = {
      {TBitmapMirrorKind::Horizontal, {2, 1, 0, 12, 11, 10, 22, 21, 20}},
      {TBitmapMirrorKind::Vertical, {20, 21, 22, 10, 11, 12, 0, 1, 2}},
  };
  for (const TMirrorCase& c : cases) {
    TTesselBitmap bitmap;
    bitmap.SetSize(3, 3, F::Gray8);
    const uint8_t pixels[] = {0, 1, 2, 10, 11, 12, 20, 21, 22};
    TTesselBitmapHelper::WriteRect(bitmap, 0, 0, 3, 3, pixels);
    // Mirror works in place. In the 3 x 3 bitmap the middle column (horizontal) or middle row
    // (vertical) stays where it is.
    ASSERT_TRUE(TBitmapMirror::Mirror(bitmap, c.Kind));
    EXPECT_EQ(ReadBytes(bitmap), c.Expected) << int(c.Kind);
  }
  TTesselBitmap empty;
  EXPECT_FALSE(TBitmapMirror::Mirror(empty, TBitmapMirrorKind::Vertical));
}

TEST_F(RotateTest, MirroringTwiceRestoresSixteenBitPixels) {
  TTesselBitmap bitmap;
  // The odd width 201 keeps column 100 in place and sends corner (0, 0) to (200, 0).
  bitmap.SetSize(201, 67, F::RGB16);
  PaintNoise(bitmap, 11, false);
  const std::vector<uint8_t> before = ReadBytes(bitmap);
  const TColorRGB16 corner = GetPixel<TColorRGB16>(bitmap, 0, 0);
  ASSERT_TRUE(TBitmapMirror::Mirror(bitmap, TBitmapMirrorKind::Horizontal));
  EXPECT_EQ(GetPixel<TColorRGB16>(bitmap, 200, 0), corner);
  ASSERT_TRUE(TBitmapMirror::Mirror(bitmap, TBitmapMirrorKind::Horizontal));
  EXPECT_EQ(ReadBytes(bitmap), before);
}

}  // namespace
}  // namespace velvorin
