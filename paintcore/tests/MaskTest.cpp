// Brush masks, their rotation and scaling, flips and the sub-pixel shift.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "paintcore/BrushMask.h"
#include "paintcore/BufferTransformation.h"

namespace velvorin {
namespace {

// Frees its buffer when it leaves scope; a test that replaces B must free the old buffer itself
// first.
struct TOwned {
  TPaintCoreBuffer B;
  explicit TOwned(TPaintCoreBuffer B) : B(B) {}
  ~TOwned() { FreePaintCoreBuffer(B); }
};

TEST(RotateScaleTest, ResultSizes) {
  struct TCase {
    int W, H;
    float Scale;
    uint16_t Angle;
    int EW, EH;
  };
  // Worked sizes: 20 x 10 turned 90 degrees becomes 10 x 20, and 10 x 10 at 45 degrees grows to 15
  // x 15. 9 x 9 at scale 2 gives 18 x 18, and 20 x 20 at scale 0.05 comes out 2 x 2.
  const TCase cases[] = {{10, 10, 1, 0, 10, 10}, {20, 10, 1, 90, 10, 20}, {10, 10, 1, 45, 15, 15},
                         {20, 20, 0.05f, 0, 2, 2}, {9, 9, 2, 0, 18, 18}};
  for (const TCase& c : cases) {
    // The square mask is freed at once and replaced by a zero Gray16 buffer of the case's size,
    // which the holder then frees.
    TOwned mask(CreateSquareMask(1));
    FreePaintCoreBuffer(mask.B);
    mask.B = CreateZeroPaintCoreBuffer(c.W, c.H, TTesselColorFormat::Gray16);
    TOwned r(TPaintCoreBufferTransformation::RotateScale(mask.B, c.Scale, c.Angle, TPaintCoreQuality::Linear));
    EXPECT_EQ(r.B.Width, c.EW) << c.W << "x" << c.H << " " << c.Angle;
    EXPECT_EQ(r.B.Height, c.EH) << c.W << "x" << c.H << " " << c.Angle;
  }
}

TEST(RotateScaleTest, IdentityKeepsAFullMaskFullInside) {
  TOwned mask(CreateSquareMask(10));
  // With nearest sampling, no rotation and scale 1, the centre keeps its full value of 32768.
  TOwned r(TPaintCoreBufferTransformation::RotateScale(mask.B, 1, 0, TPaintCoreQuality::Nearest));
  EXPECT_EQ(r.B.Row<uint16_t>(5)[5], 32768);
}

TEST(RotateScaleTest, LinearRGBA8HasNoDarkFringe) {
  TOwned stamp(CreateZeroPaintCoreBuffer(6, 6, TTesselColorFormat::RGBA8));
  // The one-pixel ring outside the stamp takes the colour of its inside neighbour.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = stamp.B.Row(y) + x * 4;
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
  // Scale 1.5 and 30 degrees with linear filtering give border pixels that mix samples from inside
  // and outside the stamp.
  TOwned r(TPaintCoreBufferTransformation::RotateScale(stamp.B, 1.5f, 30, TPaintCoreQuality::Linear));
  for (int y = 0; y < r.B.Height; ++y)
    for (int x = 0; x < r.B.Width; ++x) {
      const uint8_t* p = r.B.Row(y) + x * 4;
      if (p[3] > 0) EXPECT_GE(p[0], 190) << x << "," << y;  // colour kept, alpha fades
    }
}

TEST(FlipTest, RowsColumnsAndRefusals) {
  // A 3 x 2 mask with 7 in the first pixel of the top row.
  TOwned mask(CreateZeroPaintCoreBuffer(3, 2, TTesselColorFormat::Gray16));
  mask.B.Row<uint16_t>(0)[0] = 7;
  // Vertical mirrors the columns here, moving the 7 to column 2; Horizontal then moves it to the
  // bottom row.
  TPaintCoreBufferTransformation::Flip(mask.B, TPaintCoreFlipDirection::Vertical);
  EXPECT_EQ(mask.B.Row<uint16_t>(0)[2], 7);
  TPaintCoreBufferTransformation::Flip(mask.B, TPaintCoreFlipDirection::Horizontal);
  EXPECT_EQ(mask.B.Row<uint16_t>(1)[2], 7);
  // Gray8 buffers are refused with std::invalid_argument, and the message text is checked exactly.
  TOwned gray8(CreateZeroPaintCoreBuffer(2, 2, TTesselColorFormat::Gray8));
  try {
    TPaintCoreBufferTransformation::Flip(gray8.B, TPaintCoreFlipDirection::Vertical);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unsupported TPaintCoreBuffer flip (1)");
  }
  // A direction outside the enum is refused the same way.
  EXPECT_THROW(TPaintCoreBufferTransformation::Flip(mask.B, static_cast<TPaintCoreFlipDirection>(9)),
               std::invalid_argument);
}

TEST(SubsampleTest, HalfAPixelToTheRight) {
  TOwned mask(CreateZeroPaintCoreBuffer(3, 1, TTesselColorFormat::Gray16));
  mask.B.Row<uint16_t>(0)[1] = 32768;
  // The x fraction of 0.5 splits the centre 32768 into two halves at x = 1 and x = 2; the whole y
  // of 3 shifts nothing.
  TPaintCoreBufferSubsample::Subsample(mask.B, 10.5f, 3.0f);
  const uint16_t* row = mask.B.Row<uint16_t>(0);
  EXPECT_EQ(std::vector<uint16_t>(row, row + 3), (std::vector<uint16_t>{0, 16384, 16384}));
  const std::vector<uint16_t> before(row, row + 3);
  // With whole-number x and y nothing moves.
  TPaintCoreBufferSubsample::Subsample(mask.B, 4.0f, 2.0f);
  row = mask.B.Row<uint16_t>(0);
  EXPECT_EQ(std::vector<uint16_t>(row, row + 3), before);
}

TEST(BrushMaskTest, ShapesSizesAndProfiles) {
  // Even a size-1 circle gives a mask of at least 5 x 5, while a size-0 square is a single full
  // pixel.
  TOwned tiny(CreateBrushMask(TPaintCoreBrushShape::Circle, 1, 0, 100, 0, TPaintCoreBrushProfile::Medium));
  EXPECT_GE(tiny.B.Width, 5);
  EXPECT_GE(tiny.B.Height, 5);
  TOwned square(CreateBrushMask(TPaintCoreBrushShape::Square, 0, 0, 100, 0, TPaintCoreBrushProfile::Medium));
  EXPECT_EQ(square.B.Width, 1);
  EXPECT_EQ(square.B.Row<uint16_t>(0)[0], 32768);
  // Shape value 2 is refused with std::invalid_argument.
  EXPECT_THROW(CreateBrushMask(static_cast<TPaintCoreBrushShape>(2), 10, 0, 100, 0, TPaintCoreBrushProfile::Medium),
               std::invalid_argument);
  // Roundness 87 to 100 gives the same circle.
  TOwned r87(CreateBrushMask(TPaintCoreBrushShape::Circle, 30, 0, 87, 0, TPaintCoreBrushProfile::Dull));
  TOwned r100(CreateBrushMask(TPaintCoreBrushShape::Circle, 30, 0, 100, 0, TPaintCoreBrushProfile::Dull));
  ASSERT_EQ(PaintCoreBufferSize(r87.B), PaintCoreBufferSize(r100.B));
  // The two masks must match byte for byte, not only in size.
  EXPECT_EQ(std::memcmp(r87.B.Data, r100.B.Data, size_t(PaintCoreBufferSize(r87.B))), 0);
  // Hard and flat tips are full inside the radius.
  TOwned hard(CreateEllipseMask(20, 100, 100, 0, TPaintCoreBrushProfile::Medium));
  // With a second argument of 100, the Medium profile is still full 5 pixels right of centre; with
  // 0 and the Flat profile, it is full 8 pixels out.
  EXPECT_EQ(hard.B.Row<uint16_t>(hard.B.Height / 2)[hard.B.Width / 2 + 5], 32768);
  TOwned flat(CreateEllipseMask(20, 0, 100, 0, TPaintCoreBrushProfile::Flat));
  EXPECT_EQ(flat.B.Row<uint16_t>(flat.B.Height / 2)[flat.B.Width / 2 + 8], 32768);
  // A soft tip falls off from the centre outwards.
  TOwned soft(CreateEllipseMask(20, 0, 100, 0, TPaintCoreBrushProfile::Medium));
  const uint16_t* mid = soft.B.Row<uint16_t>(soft.B.Height / 2) + soft.B.Width / 2;
  // Values fall strictly from the centre to 5 pixels out and again to 9 pixels out.
  EXPECT_GT(mid[0], mid[5]);
  EXPECT_GT(mid[5], mid[9]);
}

TEST(BrushMaskTest, ProfileFunctions) {
  // ProfileMedium runs from 1 at 0 to 0 at 1, and ProfileLinear is 1 - x (0.25 gives 0.75).
  // ProfileWaterColor is 1 at 0.92 but 0.245 at 0.5, PixelEdge and Dull are already 0 at 0.96, and
  // ProfileFlat stays 1 even at 5.
  EXPECT_FLOAT_EQ(ProfileMedium(0), 1);
  EXPECT_FLOAT_EQ(ProfileMedium(1), 0);
  EXPECT_FLOAT_EQ(ProfileLinear(0.25f), 0.75f);
  EXPECT_FLOAT_EQ(ProfileWaterColor(0.92f), 1);
  EXPECT_FLOAT_EQ(ProfileWaterColor(0.5f), 0.245f);
  EXPECT_FLOAT_EQ(ProfilePixelEdge(0.96f), 0);
  EXPECT_FLOAT_EQ(ProfileDull(0.96f), 0);
  EXPECT_FLOAT_EQ(ProfileFlat(5), 1);
}

}  // namespace
}  // namespace velvorin
