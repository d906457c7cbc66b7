// The dab's row kernels at every instruction-set level against their scalar twins, bit
// for bit, and the twins against the engine's own per-pixel arithmetic.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "paintcore/BufferTransformation.h"
#include "paintcore/DabKernels.h"
#include "paintcore/MergeKernels.h"
#include "tessel/InstructionSet.h"

namespace velvorin {
namespace {

// Restores the instruction-set level when a test ends.
struct TLevelGuard {
  TTesselInstructionSet Saved = InstructionSet();
  ~TLevelGuard() { SetInstructionSet(Saved); }
};

// Levels above the processor's run as its own (SetInstructionSet caps them).
constexpr TTesselInstructionSet Levels[] = {TTesselInstructionSet::Scalar, TTesselInstructionSet::SSE2,
                                            TTesselInstructionSet::AVX2, TTesselInstructionSet::AVX512};

TPaintCoreBuffer Gray16(std::vector<uint16_t>& Store, int32_t Width, int32_t Height) {
  Store.assign(size_t(Width) * Height, 0);
  TPaintCoreBuffer b;
  b.Data = Store.data();
  b.Width = Width;
  b.Height = Height;
  b.Bpp = 2;
  b.Format = TTesselColorFormat::Gray16;
  return b;
}

// Masks of every width from 1 to 40 (both sides of the 16-Word step), a few heights and
// phases, the extremes 0 and 32768 among the Words.
TEST(DabKernelsTest, MaskShiftMatchesTheInPlaceShiftAtEveryLevel) {
  TLevelGuard guard;
  std::mt19937 random(11);
  std::vector<uint16_t> source, expected, shifted;
  for (int32_t width = 1; width <= 40; ++width)
    for (const int32_t height : {1, 2, 5, 7}) {
      TPaintCoreBuffer src = Gray16(source, width, height);
      for (uint16_t& w : source) w = random() % 4 == 0 ? (random() % 2 ? 32768 : 0) : uint16_t(random() % 32769);
      const float a = float(random() % 1000) / 1000.0f, b = float(random() % 1000) / 1000.0f;
      TPaintCoreBuffer reference = Gray16(expected, width, height);
      expected = source;
      TPaintCoreBufferSubsample::Shift(reference, a, b);
      for (const TTesselInstructionSet level : Levels) {
        SetInstructionSet(level);
        TPaintCoreBuffer out = Gray16(shifted, width, height);
        ShiftMaskProc()(src, out, TPaintCoreShiftWeights::Of(a, b));
        ASSERT_EQ(shifted, expected) << width << "x" << height << " level " << int(level);
      }
    }
}

// Every alpha (so every g the colour kernel meets) against every coverage, hard, where
// the vector quotient must equal the engine's double-precision one; then random rows of
// soft dabs over random pixels, every row length from 1 to 40.
TEST(DabKernelsTest, ColourOverRGBA8MatchesTheScalarMergeAtEveryLevel) {
  TLevelGuard guard;
  const TColorRGB16 color{1234, 30000, 32768};
  std::vector<uint16_t> mask(256, 1);
  std::vector<uint8_t> start(256 * 4), expected, actual;
  for (int a = 0; a < 256; ++a) {
    start[4 * a] = uint8_t(a * 7);
    start[4 * a + 1] = uint8_t(255 - a);
    start[4 * a + 2] = uint8_t(a / 3);
    start[4 * a + 3] = uint8_t(a);
  }
  std::vector<TPaintCoreOverRowsProc> rows;
  for (const TTesselInstructionSet level : Levels) {
    SetInstructionSet(level);
    rows.push_back(OverColorRowsRGBA8Proc());
  }
  for (uint32_t opacity = 1; opacity <= 32768; ++opacity) {
    expected = start;
    for (int a = 0; a < 256; ++a) OverRGB16ToRGBA8(color, *reinterpret_cast<TColorRGBA8*>(&expected[4 * a]), opacity);
    for (size_t level = 0; level < rows.size(); ++level) {
      actual = start;
      rows[level](mask.data(), 0, actual.data(), 0, 256, 1, color, opacity, true);
      ASSERT_EQ(actual, expected) << "opacity " << opacity << " level " << level;
    }
  }
  // Blocks of up to five rows, the words and pixels of a row each in their own vector
  // (so a read past a row's end shows), rows further apart than their length.
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    const int32_t count = 1 + round % 40, height = 1 + round % 5;
    const ptrdiff_t maskStride = count + round % 3, pixelStride = ptrdiff_t(count) * 4 + 4 * (round % 2);
    std::vector<uint16_t> words(size_t(maskStride) * size_t(height - 1) + size_t(count), 0);
    std::vector<uint8_t> pixels(size_t(pixelStride) * size_t(height - 1) + size_t(count) * 4, 0);
    for (uint16_t& w : words) w = random() % 3 == 0 ? 0 : uint16_t(random() % 32769);
    for (uint8_t& p : pixels) p = uint8_t(random());
    const TColorRGB16 c{uint16_t(random() % 32769), uint16_t(random() % 32769), uint16_t(random() % 32769)};
    const uint32_t opacity = 1 + random() % 32768;
    const bool hard = round % 2 == 0;
    expected = pixels;
    for (int32_t r = 0; r < height; ++r)
      OverColorRowRGBA8Scalar(words.data() + r * maskStride, expected.data() + r * pixelStride, count, c, opacity,
                              hard);
    for (const TTesselInstructionSet level : Levels) {
      SetInstructionSet(level);
      actual = pixels;
      OverColorRowsRGBA8Proc()(words.data(), maskStride, actual.data(), pixelStride, count, height, c, opacity,
                               hard);
      ASSERT_EQ(actual, expected) << "round " << round << " level " << int(level);
    }
  }
}

}  // namespace
}  // namespace velvorin
