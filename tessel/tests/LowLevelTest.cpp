/*
 * Exercises the low-level numeric helpers: color format tables, the memory layout of pixel and
 * matrix records, rounding multiply-divide, 16.16 fixed point, clamps and arithmetic shifts, the
 * engine primitive table with its fill and move, and 3x3 matrix determinant, adjoint, inverse,
 * multiply and transform. None of the tests shares state. Table-driven cases use SCOPED_TRACE, so
 * a failure names its input.
 */
#include "tessel/LowLevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tessel/ColorTypes.h"

namespace velvorin {
namespace {

TEST(ColorTypesTest, BytesPerPixelAndModeOfEveryFormat) {
  struct TCase {
    TTesselColorFormat Format;
    int Bpp;
    TTesselColorMode Mode;
  };
  // Every format maps to its bytes per pixel and to the 8- or 16-bit mode of its channels.
  const TCase cases[] = {
      {TTesselColorFormat::None, 0, TTesselColorMode::None},
      {TTesselColorFormat::Gray8, 1, TTesselColorMode::RGB8},
      {TTesselColorFormat::RGB8, 3, TTesselColorMode::RGB8},
      {TTesselColorFormat::RGBA8, 4, TTesselColorMode::RGB8},
      {TTesselColorFormat::Impasto8, 3, TTesselColorMode::RGB8},
      {TTesselColorFormat::Gray16, 2, TTesselColorMode::RGB16},
      {TTesselColorFormat::RGB16, 6, TTesselColorMode::RGB16},
      {TTesselColorFormat::RGBA16, 8, TTesselColorMode::RGB16},
      {TTesselColorFormat::Impasto16, 6, TTesselColorMode::RGB16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Format));
    EXPECT_EQ(ColorFormatBpp(c.Format), c.Bpp);
    EXPECT_EQ(ColorFormatMode(c.Format), c.Mode);
  }
  // A value outside the enum, such as 200, gives 0 bytes per pixel.
  EXPECT_EQ(ColorFormatBpp(static_cast<TTesselColorFormat>(200)), 0);
}

TEST(ColorTypesTest, PixelRecordsLieInMemoryAsBgra) {
  const uint8_t bytes[4] = {1, 2, 3, 4};
  TColorRGBA8 c;
  // Bytes 1, 2, 3, 4 copied into an RGBA8 read back as B=1, G=2, R=3, A=4, so the channels lie in
  // memory in the order B, G, R, A.
  std::memcpy(&c, bytes, 4);
  EXPECT_EQ(c.B, 1);
  EXPECT_EQ(c.G, 2);
  EXPECT_EQ(c.R, 3);
  EXPECT_EQ(c.A, 4);
  const TColorRGB16 rows[2] = {{1, 2, 3}, {4, 5, 6}};
  // RGB16 records follow each other with no padding, 3 channels of 2 bytes each, 6 bytes apart.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&rows[1]) - reinterpret_cast<const uint8_t*>(&rows[0]), 6);
}

TEST(TypesTest, IdentityCoordXFormAndMatrixLayout) {
  const TTesselCoordXForm x = IdentityCoordXForm();
  // 65536 is 1.0 in 16.16 fixed point, so the identity transform scales by one and shifts by
  // nothing.
  EXPECT_EQ(x.ScaleX, 65536);
  EXPECT_EQ(x.ScaleY, 65536);
  EXPECT_EQ(x.ShiftX, 0);
  EXPECT_EQ(x.ShiftY, 0);
  EXPECT_EQ(x.RevScaleX, 65536);
  EXPECT_EQ(x.RevScaleY, 65536);
  TFloatMatrix m{};
  m[1][2] = 7;
  // The nine floats are contiguous with the first index outermost, so element [1][2] is float
  // number 3*1+2=5.
  EXPECT_EQ(reinterpret_cast<const float*>(&m)[3 * 1 + 2], 7.0f);
  TFloatRect r{1, 2, 3, 4};
  EXPECT_EQ(r.TopLeft(), (TFloatPoint{1, 2}));
  EXPECT_EQ(r.BottomRight(), (TFloatPoint{3, 4}));
}

TEST(LowLevelTest, MulDivRoundRoundsHalvesAwayFromZeroAndFlagsOverflow) {
  struct TCase {
    int32_t A, B, C, Result;
  };
  // Traced cases: 7*3/2=10.5 rounds to 11, and each sign combination of it gives -11. Division by
  // zero and 65536*65536/1, whose result does not fit int32, both give -1. 5*5/3=8.33 gives 8, and
  // 100*200/300=66.67 gives 67. 65535*65535 exceeds int32, but the quotient 65534 fits and is
  // expected exactly.
  const TCase cases[] = {
      {7, 3, 2, 11},          {-7, 3, 2, -11},  {7, -3, 2, -11},  {-7, -3, -2, -11},
      {7, 3, 0, -1},          {0, 0, 0, -1},    {65536, 65536, 1, -1},
      {5, 5, 3, 8},           {5, 4, 3, 7},     {0, 5, 7, 0},     {100, 200, 300, 67},
      {INT32_MIN, 1, 2, -1073741824},           {65535, 65535, 65536, 65534},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A << "*" << c.B << "/" << c.C);
    EXPECT_EQ(MulDivRound(c.A, c.B, c.C), c.Result);
  }
}

TEST(LowLevelTest, FixedPointArithmetic) {
  // 0x18000 is exactly 1.5. Exact halves go down, so 1.5 gives 1 and -1.5 gives -2, while anything
  // above a half goes up. INT32_MAX, just under 32768.0, rounds to 32768 without wrapping.
  EXPECT_EQ(FixedToIntRound(0x18000), 1);
  EXPECT_EQ(FixedToIntRound(0x17FFF), 1);
  EXPECT_EQ(FixedToIntRound(0x18001), 2);
  EXPECT_EQ(FixedToIntRound(-0x18000), -2);
  EXPECT_EQ(FixedToIntRound(INT32_MAX), 32768);
  EXPECT_EQ(FixedRound(0x18000), 1);
  // 3.0 times 0.5 is 1.5, which is 98304 in 16.16.
  EXPECT_EQ(FixedMultiply(3 * FixedOne, FixedHalf), 98304);
  EXPECT_EQ(FixedMultiply(-1, 1), -1);  // arithmetic shift floors
  EXPECT_EQ(FixedMul(-3 * FixedOne, 2 * FixedOne), -6 * FixedOne);
  // 1/3 is 65536/3=21845.33 in 16.16, truncated to 21845. The negative case truncates toward zero
  // to -21845 instead of flooring to -21846.
  EXPECT_EQ(FixedDivide(FixedOne, 3 * FixedOne), 21845);
  EXPECT_EQ(FixedDivide(-FixedOne, 3 * FixedOne), -21845);  // toward zero
  EXPECT_EQ(FixedDivide(100 * FixedOne, FixedHalf), 200 * FixedOne);
  // A zero divisor throws std::domain_error instead of returning a value.
  EXPECT_THROW(FixedDivide(1, 0), std::domain_error);
  EXPECT_EQ(IntToFixed(-2), -2 * FixedOne);
  EXPECT_EQ(FloatToFixed(0.5), FixedHalf);
}

TEST(LowLevelTest, ClampsShiftsAndRounding) {
  EXPECT_EQ(Clamp255(-5), 0);
  EXPECT_EQ(Clamp255(300), 255);
  EXPECT_EQ(Clamp255(128), 128);
  EXPECT_EQ(ClampRange(10, 20, 5), 10);
  EXPECT_EQ(ClampRange(10, 20, 25), 20);
  EXPECT_EQ(ClampRange(10, 20, 15), 15);
  EXPECT_EQ(ClampRange(0.0f, 1.0f, 2.0f), 1.0f);
  // -17/16 is -1.0625, and the arithmetic shift floors it to -2. Sar8 keeps -1 at -1, because the
  // sign bits shift in.
  EXPECT_EQ(Sar4(-17), -2);
  EXPECT_EQ(Sar8(-1), -1);
  EXPECT_EQ(Sar9(1024), 2);
  EXPECT_EQ(Sar12(-4096), -1);
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_FLOAT_EQ(PowerSingle(2.0f, 10.0f), 1024.0f);
}

TEST(LowLevelTest, PrimitiveTable) {
  EXPECT_EQ(EngineMaxInt(-3, 2), 2);
  EXPECT_EQ(EngineMinInt(-3, 2), -3);
  EXPECT_EQ(EngineMaxFloat(1.5f, -1.0f), 1.5f);
  EXPECT_EQ(EngineMinFloat(1.5f, -1.0f), -1.0f);
  // Floor and ceil round toward minus and plus infinity: -1.5 gives -2 and -1. A value beyond
  // int32, such as 1e20, saturates to INT32_MAX.
  EXPECT_EQ(EngineFloor(-1.5f), -2);
  EXPECT_EQ(EngineFloor(1.5f), 1);
  EXPECT_EQ(EngineCeil(-1.5f), -1);
  EXPECT_EQ(EngineCeil(1.25f), 2);
  EXPECT_EQ(EngineFloor(1e20f), INT32_MAX);
  // The cases fit 100 plus 100 times the dot product: a dot product of 1 gives 200, -1 gives 0 and
  // 0 gives 100.
  EXPECT_EQ(EngineLightLevel({1, 0}, {1, 0}), 200.0f);
  EXPECT_EQ(EngineLightLevel({1, 0}, {-1, 0}), 0.0f);
  EXPECT_EQ(EngineLightLevel({0, 0}, {0.5f, 0.5f}), 100.0f);

  char bytes[] = "abcdefgh";
  // The source comes first and the destination second, so "abcd" lands at offset 2. A plain
  // front-to-back copy would reread bytes it had already overwritten and give "ababab", so the
  // overlap must be handled.
  EngineMove(bytes, bytes + 2, 4);  // overlapping
  EXPECT_STREQ(bytes, "ababcdgh");
  // A negative count moves nothing.
  EngineMove(bytes, bytes + 1, -5);
  EXPECT_STREQ(bytes, "ababcdgh");
}

// Every start offset and length around the block path, so the head, the 16-byte blocks
// and the tail each end exactly where they must.
TEST(LowLevelTest, Fill32WritesExactlyCountCellsAtAnyAlignment) {
  std::vector<uint32_t> buffer(200);
  for (int offset = 0; offset < 8; ++offset) {
    // The eight start offsets, combined with counts from 0 up to 100 that cluster around 32 and
    // 36, make the head, the blocks and the tail end at every possible position.
    for (int count : {0, 1, 3, 31, 32, 33, 35, 36, 37, 100}) {
      std::fill(buffer.begin(), buffer.end(), 0u);
      EngineFill32(buffer.data() + offset, count, 0xA1B2C3D4u);
      for (int i = 0; i < static_cast<int>(buffer.size()); ++i) {
        const bool inside = i >= offset && i < offset + count;
        // Every cell outside [offset, offset+count) must stay zero, which catches a write past
        // either end.
        ASSERT_EQ(buffer[i], inside ? 0xA1B2C3D4u : 0u) << offset << " " << count << " " << i;
      }
    }
  }
  // A target that is not 4-byte aligned takes the cell-by-cell path.
  std::vector<uint8_t> bytes(4 * 40 + 1, 0);
  // The expected bytes are those of a little-endian host. The low byte 4 lands at byte 1, and the
  // high byte 1 of the last cell lands at byte 1+4*40-1=160. Byte 0 must stay untouched.
  EngineFill32(bytes.data() + 1, 40, 0x01020304u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 4);
  EXPECT_EQ(bytes[160], 1);
}

TEST(LowLevelTest, Determinants) {
  // 1*4-2*3 gives -2.
  EXPECT_EQ(Determinant2(1, 2, 3, 4), -2.0f);
  EXPECT_EQ(Determinant3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0f);
  EXPECT_EQ(Determinant3(2, 0, 0, 0, 3, 0, 0, 0, 4), 24.0f);
  // Expanding along the first row: 1*(0-24)-2*(0-20)+3*(0-5) = -24+40-15 = 1.
  const TFloatMatrix m = {{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}};
  EXPECT_EQ(MatrixDeterminant(m), 1.0f);
}

TEST(LowLevelTest, AdjointTimesMatrixIsDeterminantTimesIdentity) {
  const TFloatMatrix m = {{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}};
  TFloatMatrix adj = m;
  MatrixAdjoint(adj);
  const float det = MatrixDeterminant(m);
  // M times its adjoint must equal det(M) times the identity, here det 2*(12-1)-1*(4-0) = 18. This
  // checks all nine cofactors at once.
  const TFloatMatrix p = MatrixMultiply(m, adj);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(p[i][j], i == j ? det : 0.0f) << i << j;
}

TEST(LowLevelTest, MatrixInvert) {
  const TFloatMatrix m = {{{2, 0, 0}, {0, 4, 0}, {3, 5, 1}}};
  TFloatMatrix inv = m;
  MatrixInvert(inv);
  const TFloatMatrix p = MatrixMultiply(m, inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[i][j], i == j ? 1.0f : 0.0f, 1e-6) << i << j;

  // A diagonal of 0.01 has a determinant of only 1e-6. MatrixInvert replaces it with
  // IdentityMatrix, just as it does for the truly singular matrix below, whose second row is twice
  // the first.
  TFloatMatrix nearlySingular = {{{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}}};
  MatrixInvert(nearlySingular);
  EXPECT_EQ(nearlySingular, IdentityMatrix);
  TFloatMatrix singular = {{{1, 2, 3}, {2, 4, 6}, {1, 1, 1}}};
  MatrixInvert(singular);
  EXPECT_EQ(singular, IdentityMatrix);
}

TEST(LowLevelTest, MatrixMultiplyAndTransformUseTheGivenIndexOrder) {
  // M1 scales by 2, M2 translates by (10, 20) in the [column][row] layout the
  // document's affine transforms use.
  const TFloatMatrix scale = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 1}}};
  const TFloatMatrix shift = {{{1, 0, 0}, {0, 1, 0}, {10, 20, 1}}};
  // MatrixMultiply(scale, shift) applies the shift first: (1+10)*2=22 and (1+20)*2=42. The reverse
  // order scales first: 1*2+10=12 and 1*2+20=22.
  const TFloatVector p = MatrixTransformVector(MatrixMultiply(scale, shift), {1, 1, 1});
  EXPECT_EQ(p, (TFloatVector{22, 42, 1}));
  const TFloatVector q = MatrixTransformVector(MatrixMultiply(shift, scale), {1, 1, 1});
  EXPECT_EQ(q, (TFloatVector{12, 22, 1}));
  TFloatMatrix s = shift;
  // Scaling multiplies the entries, so the translation entry [2][1] goes from 20 to 10.
  MatrixScale(s, 0.5f);
  EXPECT_EQ(s[2][1], 10.0f);
}

}  // namespace
}  // namespace velvorin
