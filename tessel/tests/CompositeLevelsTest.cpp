// Every line procedure at every instruction-set level this machine runs, against the
// same cell built for the level below, over runs whose lengths are not multiples of
// any vector width; and the scalar line procedures against their pixel procedures.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tessel/Composite.h"
#include "tessel/InstructionSet.h"
#include "tessel/tests/PixelTestSupport.h"

namespace velvorin {
namespace {

using namespace testing_pixels;
using L = TTesselInstructionSet;

constexpr F Formats[] = {F::Gray8, F::Gray16, F::RGB8, F::RGB16, F::RGBA8, F::RGBA16};

TCompositeTables TablesAt(L Level) {
  const L before = InstructionSet();
  SetInstructionSet(Level);
  TCompositeTables tables;
  RegisterCompositeFunctions(tables);
  SetInstructionSet(before);
  return tables;
}

// Runs made of blocks of eight pixels, each block of one kind, so that the vector
// paths (opaque below, opaque or transparent sources, transparent below, cleared
// below, any alpha below) and their fall-backs all meet.
struct TRun {
  std::vector<TPx> Src, Dst;
};

TRun MakeRun(F Source, F Target, int Count, std::mt19937& Rng) {
  const int sFull = FullOf(Source), dFull = FullOf(Target);
  TRun run;
  run.Src.resize(size_t(Count));
  run.Dst.resize(size_t(Count));
  int kind = 0;
  for (int i = 0; i < Count; ++i) {
    if (i % 8 == 0) kind = int(Rng() % 6);
    for (int c = 0; c < 4; ++c) {
      run.Src[size_t(i)].C[c] = int(Rng() % uint32_t(sFull + 1));
      run.Dst[size_t(i)].C[c] = int(Rng() % uint32_t(dFull + 1));
    }
    if (kind <= 2) run.Dst[size_t(i)].C[3] = dFull;  // opaque below
    if (kind == 1) run.Src[size_t(i)].C[3] = sFull;
    if (kind == 2) run.Src[size_t(i)].C[3] = 0;
    if (kind == 4) run.Dst[size_t(i)].C[3] = 0;  // transparent below
    if (kind == 5) run.Dst[size_t(i)] = TPx{};   // a cleared tile below
    if (kind >= 4 && Rng() % 4 == 0) run.Src[size_t(i)].C[3] = 0;
  }
  return run;
}

std::vector<int> Lengths() {
  std::vector<int> lengths;
  for (int n = 1; n <= 19; ++n) lengths.push_back(n);
  for (int n : {31, 33, 67}) lengths.push_back(n);
  return lengths;
}

template <class TCheck>
void ForEachCell(TCheck Check) {
  for (F source : Formats)
    for (F target : Formats)
      for (int mode = 0; mode < TesselBlendModeCount; ++mode) Check(source, target, M(mode));
}

TEST(CompositeLevelsTest, EveryVectorLineMatchesTheLevelBelow) {
  const L supported = SupportedInstructionSet();
  std::vector<TCompositeTables> levels;
  for (L level : {L::Scalar, L::SSE2, L::AVX2, L::AVX512})
    if (level <= supported) levels.push_back(TablesAt(level));
  std::mt19937 rng(20261212);
  for (size_t level = 1; level < levels.size(); ++level) {
    int vectorCells = 0;
    ForEachCell([&](F Source, F Target, M Mode) {
      const size_t cell = CompositeIndex(Source, Target, Mode);
      const TLineCombineEvent lower = levels[level - 1].Line[cell], upper = levels[level].Line[cell];
      if (lower == upper) return;
      ++vectorCells;
      const int full = FullOf(Source);
      for (int count : Lengths())
        for (int opacity : {full, full / 2, full / 3, 1, 0})
         for (int round = 0; round < 6; ++round) {
          const TRun run = MakeRun(Source, Target, count, rng);
          const auto src = Pack(Source, run.Src);
          auto viaLower = Pack(Target, run.Dst), viaUpper = viaLower;
          lower(src.data(), viaLower.data(), uint32_t(count), uint16_t(opacity), nullptr);
          upper(src.data(), viaUpper.data(), uint32_t(count), uint16_t(opacity), nullptr);
          ASSERT_EQ(viaUpper, viaLower) << "level " << level << " source " << int(Source) << " target "
                                        << int(Target) << " mode " << int(Mode) << " count " << count
                                        << " opacity " << opacity;
        }
    });
    EXPECT_GT(vectorCells, 0) << "level " << level << " chose no vector procedure";
  }
}

// Every procedure onto clear, at every level, writes what its cell's line procedure
// writes over zeros, whatever the destination held before.
TEST(CompositeLevelsTest, OntoClearLinesWriteWhatTheLineWritesOverZeros) {
  const L supported = SupportedInstructionSet();
  std::mt19937 rng(4096);
  for (L level : {L::Scalar, L::SSE2, L::AVX2, L::AVX512}) {
    if (level > supported) continue;
    const TCompositeTables tables = TablesAt(level);
    int cells = 0;
    ForEachCell([&](F Source, F Target, M Mode) {
      const size_t cell = CompositeIndex(Source, Target, Mode);
      const TLineCombineEvent onto = tables.LineOntoClear[cell];
      if (!onto) return;
      ++cells;
      const int full = FullOf(Source);
      for (int count : Lengths())
        for (int opacity : {full, full / 2, full / 3, 1, 0}) {
          const TRun run = MakeRun(Source, Target, count, rng);
          const auto src = Pack(Source, run.Src);
          auto overZeros = Pack(Target, std::vector<TPx>(size_t(count))), overAnything = Pack(Target, run.Dst);
          tables.Line[cell](src.data(), overZeros.data(), uint32_t(count), uint16_t(opacity), nullptr);
          onto(src.data(), overAnything.data(), uint32_t(count), uint16_t(opacity), nullptr);
          ASSERT_EQ(overAnything, overZeros)
              << "level " << int(level) << " source " << int(Source) << " target " << int(Target) << " mode "
              << int(Mode) << " count " << count << " opacity " << opacity;
        }
    });
    EXPECT_GT(cells, 0) << "level " << int(level) << " has no procedure onto clear";
  }
}

// The scalar line procedures do what their pixel procedures do, pixel by pixel.
TEST(CompositeLevelsTest, ScalarLinesMatchPixelProcedures) {
  const TCompositeTables scalar = TablesAt(L::Scalar);
  std::mt19937 rng(7);
  ForEachCell([&](F Source, F Target, M Mode) {
    const size_t cell = CompositeIndex(Source, Target, Mode);
    const TPixelCombineEvent pixel = scalar.Pixel[cell];
    if (pixel == &CompositePixelNone) return;
    const int full = FullOf(Source);
    for (int count : {1, 5, 13})
      for (int opacity : {full, full / 3}) {
        const TRun run = MakeRun(Source, Target, count, rng);
        const auto src = Pack(Source, run.Src);
        auto viaLine = Pack(Target, run.Dst), viaPixel = viaLine;
        scalar.Line[cell](src.data(), viaLine.data(), uint32_t(count), uint16_t(opacity), nullptr);
        const int sb = BppOf(Source), db = BppOf(Target);
        for (int i = 0; i < count; ++i) pixel(&src[size_t(i * sb)], &viaPixel[size_t(i * db)], uint16_t(opacity), nullptr);
        ASSERT_EQ(viaLine, viaPixel) << "source " << int(Source) << " target " << int(Target) << " mode "
                                     << int(Mode) << " count " << count;
      }
  });
}

// Blend onto RGBA8 at every level against the pixel rule for every pair of source and
// destination alpha (the vector forms divide in single precision), at the opacities
// whose weakened alpha takes each form.
TEST(CompositeLevelsTest, BlendMatchesThePixelRuleForEveryAlphaPair) {
  const L supported = SupportedInstructionSet();
  const TCompositeTables scalar = TablesAt(L::Scalar);
  const size_t cell = CompositeIndex(F::RGBA8, F::RGBA8, M::Blend);
  std::mt19937 rng(2026);
  // One run per source alpha: 256 destination alphas, colours at random.
  std::vector<TPx> src(256), dst(256);
  for (L level : {L::SSE2, L::AVX2, L::AVX512}) {
    if (level > supported) continue;
    const TLineCombineEvent line = TablesAt(level).Line[cell];
    for (int opacity : {255, 254, 200, 128, 3, 1, 0})
      for (int sa = 0; sa < 256; ++sa) {
        for (int da = 0; da < 256; ++da) {
          for (int c = 0; c < 3; ++c) {
            src[size_t(da)].C[c] = int(rng() % 256);
            dst[size_t(da)].C[c] = int(rng() % 256);
          }
          src[size_t(da)].C[3] = sa;
          dst[size_t(da)].C[3] = da;
        }
        const auto s = Pack(F::RGBA8, src);
        auto viaLine = Pack(F::RGBA8, dst), viaPixel = viaLine;
        line(s.data(), viaLine.data(), 256, uint16_t(opacity), nullptr);
        for (int i = 0; i < 256; ++i) scalar.Pixel[cell](&s[size_t(i) * 4], &viaPixel[size_t(i) * 4], uint16_t(opacity), nullptr);
        ASSERT_EQ(viaLine, viaPixel) << "level " << int(level) << " opacity " << opacity << " source alpha " << sa;
      }
  }
}

TEST(CompositeLevelsTest, TheLevelIsCappedAtTheProcessor) {
  const L before = InstructionSet();
  EXPECT_EQ(SetInstructionSet(L::AVX512), SupportedInstructionSet());
  EXPECT_EQ(SetInstructionSet(L::Scalar), L::Scalar);
  EXPECT_EQ(InstructionSet(), L::Scalar);
  SetInstructionSet(before);
}

}  // namespace
}  // namespace velvorin
