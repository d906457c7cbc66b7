/*
 * Tests the tolerance masks that mark which pixels of a source bitmap match a start pixel's
 * colour, or given reference colours, within a tolerance. They cover the per-pixel colour
 * difference of TBitmapMaskHelper and the two builders: CreateContiguousMask, which grows from the
 * start point, and CreateGlobalMask, which takes matching pixels anywhere in the area. Contiguous
 * results are compared with a plain breadth-first flood over 4-neighbours, on drawn pictures and
 * on pseudo-random mazes. The fixture owns one source bitmap, painted per test and deleted before
 * the engine shuts down. Further tests fix transparency, anti-aliased grading, area clipping,
 * starts outside, 16-bit masks and refusal of a source with no colour format.
 */
#include "document/operations/ToleranceMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <vector>

#include "services/StartupShutdown.h"
#include "tessel/SelectionMask.h"
#include "tessel/TileManager.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// Value is the expected mask value; Reference and Pixel hold channels in memory order.
struct TDifferenceCase {
  const char* Name;
  TTesselColorFormat Format;
  std::vector<uint16_t> Reference, Pixel;  // channels B, G, R(, A)
  int32_t Threshold;
  bool AntiAlias, Transparency;
  TColorGray16 Value;
};

// Packs channels as the pixel stores them: one byte each for 8-bit formats, low byte then high
// byte for 16-bit ones.
std::vector<uint8_t> Bytes(const std::vector<uint16_t>& Channels, bool Eight) {
  std::vector<uint8_t> out;
  for (uint16_t c : Channels) {
    out.push_back(uint8_t(c));
    if (!Eight) out.push_back(uint8_t(c >> 8));
  }
  return out;
}

TEST(BitmapMaskHelperTest, ColorDifference) {
  using F = TTesselColorFormat;
  // With anti-alias, a difference at the tolerance still gets the full value, 1.2 times the
  // tolerance gets about 0.6 of full (154 of 255, 19661 of 32768), and 1.5 times gets 0. Alpha 0
  // in the pixel gives 0 even at tolerance 255, and alpha is not compared otherwise. With
  // Transparency and a transparent reference, the pixel's alpha alone is compared with the
  // tolerance.
  const TDifferenceCase cases[] = {
      {"equal, tolerance 0", F::RGB8, {10, 20, 30}, {10, 20, 30}, 0, false, false, 255},
      {"one off, tolerance 0", F::RGB8, {10, 20, 30}, {10, 21, 30}, 0, false, false, 0},
      {"within", F::RGB8, {10, 20, 30}, {60, 20, 30}, 50, false, false, 255},
      {"beyond", F::RGB8, {10, 20, 30}, {61, 20, 30}, 50, false, false, 0},
      {"graded 120 of 100", F::RGB8, {0, 0, 0}, {120, 0, 0}, 100, true, false, 154},
      {"graded at 100", F::RGB8, {0, 0, 0}, {100, 0, 0}, 100, true, false, 255},
      {"graded 150 of 100", F::RGB8, {0, 0, 0}, {0, 150, 0}, 100, true, false, 0},
      {"anti-alias at 0 is exact", F::RGB8, {5, 5, 5}, {5, 5, 5}, 0, true, false, 255},
      {"grey", F::Gray8, {40}, {45}, 5, false, false, 255},
      {"transparent pixel never", F::RGBA8, {1, 2, 3, 0}, {1, 2, 3, 0}, 255, false, false, 0},
      {"alpha not compared", F::RGBA8, {1, 2, 3, 255}, {1, 2, 3, 7}, 0, false, false, 255},
      {"transparency by alpha", F::RGBA8, {0, 0, 0, 0}, {200, 9, 9, 30}, 30, false, true, 255},
      {"transparency beyond", F::RGBA8, {0, 0, 0, 0}, {0, 0, 0, 31}, 30, false, true, 0},
      {"16-bit graded", F::RGB16, {0, 0, 0}, {0, 0, 15420}, 12850, true, false, 19661},
      {"16-bit full", F::RGBA16, {0, 0, 0, 32768}, {100, 0, 0, 32768}, 100, false, false, 32768},
  };
  for (const TDifferenceCase& c : cases) {
    // The reference is a one-item list, and whether alpha exists follows from the format.
    const bool eight = TBitmapMaskHelper::Is8BitFormat(c.Format);
    const std::vector<uint8_t> ref = Bytes(c.Reference, eight), pixel = Bytes(c.Pixel, eight);
    EXPECT_EQ(TBitmapMaskHelper::GetColorDifference({ref.data()}, pixel.data(), c.Threshold, c.Format, c.AntiAlias,
                                                    TBitmapMaskHelper::HasAlpha(c.Format), c.Transparency),
              c.Value)
        << c.Name;
  }
}

TEST(BitmapMaskHelperTest, NearestReferenceIsChosenPerChannel) {
  const uint8_t a[3] = {0, 100, 0}, b[3] = {100, 0, 0}, pixel[3] = {100, 100, 0};
  // The pixel {100, 100, 0} equals neither reference as a whole, yet tolerance 0 gives 255,
  // because each channel is matched against the nearest reference.
  EXPECT_EQ(TBitmapMaskHelper::GetColorDifference({a, b}, pixel, 0, TTesselColorFormat::RGB8, false, false, false),
            255);
}

TEST(BitmapMaskHelperTest, SetValueWritesOnlyGreyFormats) {
  uint16_t word = 7;
  TBitmapMaskHelper::SetValue(&word, TTesselColorFormat::Gray16, 32768);
  EXPECT_EQ(word, 32768);
  uint8_t bytes[4] = {1, 2, 3, 4};
  TBitmapMaskHelper::SetValue(bytes, TTesselColorFormat::Gray8, 200);
  EXPECT_EQ(bytes[0], 200);
  // RGBA8 is not a grey format, so the byte keeps the 200 written before.
  TBitmapMaskHelper::SetValue(bytes, TTesselColorFormat::RGBA8, 9);
  EXPECT_EQ(bytes[0], 200);
}

class ToleranceMaskTest : public EngineTest {
 protected:
  // A picture of W x H with colour Colour(x, y).
  template <class TValue>
  void MakeSource(int32_t W, int32_t H, TTesselColorFormat Format, TValue Value) {
    // Only RGBA8 sources are painted; other formats keep what SetSize gives them.
    Source.SetSize(W, H, Format);
    if (Format == TTesselColorFormat::RGBA8) Paint<TColorRGBA8>(Source, Value);
  }
  // Gray8 masks read back as one byte per pixel in row order, so pixel (x, y) is at y * W + x.
  std::vector<uint8_t> Mask(TTesselBitmap& M) { return ReadAll(M); }
  // The source's tiles go back before the engine memory does.
  void TearDown() override {
    Source.Delete();
    EngineTest::TearDown();
  }

  TTesselBitmap Source;
};

// Channels are in B, G, R, A order, both opaque.
constexpr TColorRGBA8 Ink{0, 0, 0, 255}, Paper{255, 255, 255, 255};

// Reference flood over 4-neighbours of pixels equal to the start's colour.
std::vector<uint8_t> Flood(const std::vector<TColorRGBA8>& Pixels, int32_t W, int32_t H, TPoint Start) {
  std::vector<uint8_t> out(Pixels.size(), 0);
  const TColorRGBA8 ref = Pixels[size_t(Start.Y) * W + Start.X];
  auto same = [&](size_t I) {
    const TColorRGBA8 p = Pixels[I];
    return p.B == ref.B && p.G == ref.G && p.R == ref.R && p.A != 0;
  };
  std::queue<TPoint> todo;
  todo.push(Start);
  while (!todo.empty()) {
    const TPoint p = todo.front();
    todo.pop();
    // Points are bounds-checked when taken from the queue, so neighbours are pushed without
    // checks.
    if (p.X < 0 || p.Y < 0 || p.X >= W || p.Y >= H) continue;
    const size_t i = size_t(p.Y) * W + p.X;
    // Already filled pixels are skipped, which ends the search once no new pixel matches.
    if (out[i] || !same(i)) continue;
    out[i] = 255;
    todo.push({p.X + 1, p.Y});
    todo.push({p.X - 1, p.Y});
    todo.push({p.X, p.Y + 1});
    todo.push({p.X, p.Y - 1});
  }
  return out;
}

TEST_F(ToleranceMaskTest, ContiguousFillMatchesFloodAcrossTiles) {
  // Rings and a winding wall across tile borders.
  auto colour = [](int X, int Y) {
    // Ink forms a ring where the squared distance from (80, 70) is 900 to 1300, plus a vertical
    // wall at x 130 and a horizontal wall at y 20 that split the right side.
    const int dx = X - 80, dy = Y - 70;
    const int d2 = dx * dx + dy * dy;
    if ((d2 > 900 && d2 < 1300) || (X == 130 && Y > 10) || (Y == 20 && X > 100)) return Ink;
    return Paper;
  };
  MakeSource(150, 140, TTesselColorFormat::RGBA8, colour);
  std::vector<TColorRGBA8> pixels(size_t(150) * 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 150; ++x) pixels[size_t(y) * 150 + x] = colour(x, y);
  // The starts are the ring's centre, the outer area, the part right of the wall at x 130, and the
  // part between x 100 and 130 below y 20.
  for (TPoint start : {TPoint{80, 70}, TPoint{2, 2}, TPoint{140, 100}, TPoint{110, 36}}) {
    // Tolerance 0 with no anti-alias or transparency must equal the exact-colour flood.
    auto mask = CreateContiguousMask(Source, start, Source.BoundsRect(), 0, false, false);
    ASSERT_EQ(mask->ColorFormat(), TTesselColorFormat::Gray8);
    EXPECT_EQ(Mask(*mask), Flood(pixels, 150, 140, start)) << start.X << "," << start.Y;
  }
}

// Random mazes at about the density where regions wind most, filled from many starts,
// whole and inside an area (the pixels outside the area play walls in the reference),
// give exactly the reference flood.
TEST_F(ToleranceMaskTest, ContiguousFillMatchesFloodOnRandomMazes) {
  constexpr int W = 203, H = 141;
  const TColorRGBA8 wall{1, 2, 3, 255};
  for (uint32_t seed : {1u, 2u, 3u}) {
    // A linear congruential generator seeded per run keeps the mazes the same on every run. A top
    // byte below 104 of 256 makes about 41 percent of pixels ink.
    uint32_t state = seed * 2654435761u;
    std::vector<TColorRGBA8> pixels(size_t(W) * H);
    for (TColorRGBA8& p : pixels) {
      state = state * 1664525u + 1013904223u;
      p = (state >> 24) < 104 ? Ink : Paper;
    }
    MakeSource(W, H, TTesselColorFormat::RGBA8, [&](int X, int Y) { return pixels[size_t(Y) * W + X]; });
    const TRect area{17, 9, 190, 130};
    std::vector<TColorRGBA8> walled = pixels;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (x < area.Left || x >= area.Right || y < area.Top || y >= area.Bottom) walled[size_t(y) * W + x] = wall;
    for (int i = 0; i < 12; ++i) {
      state = state * 1664525u + 1013904223u;
      // Different bits of the state give x and y, and both stay inside the area.
      const TPoint start{area.Left + int((state >> 8) % uint32_t(area.Width())),
                         area.Top + int((state >> 20) % uint32_t(area.Height()))};
      // A Reached mask must read back exactly like a full mask of the same fill.
      auto whole = CreateContiguousMask(Source, start, Source.BoundsRect(), 0, false, false, TMaskCoverage::Reached);
      EXPECT_EQ(Mask(*whole), Flood(pixels, W, H, start)) << seed << ": " << start.X << "," << start.Y;
      auto inside = CreateContiguousMask(Source, start, area, 0, false, false);
      EXPECT_EQ(Mask(*inside), Flood(walled, W, H, start)) << seed << ": " << start.X << "," << start.Y;
    }
  }
}

// A small closed region inside one tile of a large bitmap: only that tile is made.
TEST_F(ToleranceMaskTest, ReachedMaskHoldsOnlyTheTilesTheFillReached) {
  MakeSource(1000, 700, TTesselColorFormat::RGBA8, [](int X, int Y) {
    // Ink lines at x 130 and 170 and at y 70 and 110 close a square; its inside runs from 131 to
    // 169, 39 pixels each way.
    const bool ring = (X == 130 || X == 170) && Y >= 70 && Y <= 110;
    return ring || ((Y == 70 || Y == 110) && X >= 130 && X <= 170) ? Ink : Paper;
  });
  auto mask = CreateContiguousMask(Source, TPoint{150, 90}, Source.BoundsRect(), 0, false, false,
                                   TMaskCoverage::Reached);
  TTesselTileManager& tiles = *mask->TileManager();
  int present = 0;
  // Counts the tiles that exist in the Reached mask.
  for (int32_t n = 0; n < tiles.NrTiles(); ++n) present += tiles.GetTile(n, 0) != nullptr;
  EXPECT_EQ(present, 1);
  const std::vector<uint8_t> m = Mask(*mask);
  // Only the 39 * 39 = 1521 inside pixels are set.
  EXPECT_EQ(std::count(m.begin(), m.end(), 255), 39 * 39);
  EXPECT_EQ(MaskMaximum(*mask), 255);
  // The same fill as a whole mask: a tile at every position, the same pixels.
  auto whole = CreateContiguousMask(Source, TPoint{150, 90}, Source.BoundsRect(), 0, false, false);
  EXPECT_EQ(Mask(*whole), m);
  // The whole mask also has a tile at the first position, which the fill never reached.
  EXPECT_NE(whole->TileManager()->GetTile(0, 0), nullptr);
}

TEST_F(ToleranceMaskTest, CornerTouchingRegionsStaySeparate) {
  // The top-left and bottom-right 2 x 2 blocks are ink and touch only at a corner; m[0], m[5],
  // m[10], m[15] are the diagonal (0,0) to (3,3).
  MakeSource(4, 4, TTesselColorFormat::RGBA8, [](int X, int Y) { return (X < 2) == (Y < 2) ? Ink : Paper; });
  auto mask = CreateContiguousMask(Source, TPoint{0, 0}, Source.BoundsRect(), 0, false, false);
  const std::vector<uint8_t> m = Mask(*mask);
  EXPECT_EQ(m[0], 255);
  EXPECT_EQ(m[5], 255);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(m[15], 0);
  // The global mask also takes the far ink block, while (3, 0), which is paper, stays 0.
  auto global = CreateGlobalMask(Source, TPoint{0, 0}, Source.BoundsRect(), 0, false, false);
  EXPECT_EQ(Mask(*global)[15], 255);
  EXPECT_EQ(Mask(*global)[3], 0);
}

TEST_F(ToleranceMaskTest, TransparentPixels) {
  MakeSource(3, 1, TTesselColorFormat::RGBA8, [](int X, int) {
    // Alpha 0, then alpha 20 in another colour, then opaque black at alpha 200.
    return X == 0 ? TColorRGBA8{0, 0, 0, 0} : X == 1 ? TColorRGBA8{9, 9, 9, 20} : TColorRGBA8{0, 0, 0, 200};
  });
  // Transparency off: the transparent start pixel itself is never selected.
  auto off = CreateGlobalMask(Source, TPoint{0, 0}, Source.BoundsRect(), 255, false, false);
  EXPECT_EQ(Mask(*off), (std::vector<uint8_t>{0, 255, 255}));
  // With Transparency at tolerance 20, pixels whose alpha is at most 20 are taken whatever their
  // colour; alpha 200 is not.
  auto on = CreateGlobalMask(Source, TPoint{0, 0}, Source.BoundsRect(), 20, false, true);
  EXPECT_EQ(Mask(*on), (std::vector<uint8_t>{255, 255, 0}));
  // The two taken pixels are neighbours, so the contiguous fill gives the same row.
  auto contiguous = CreateContiguousMask(Source, TPoint{0, 0}, Source.BoundsRect(), 20, false, true);
  EXPECT_EQ(Mask(*contiguous), (std::vector<uint8_t>{255, 255, 0}));
}

// At tolerance 0 an opaque reference takes exactly its colour at any alpha above 0:
// one step in any colour channel, or no coverage, leaves the pixel out.
TEST_F(ToleranceMaskTest, ToleranceZeroTakesTheExactColourOfCoveredPixels) {
  const TColorRGBA8 row[] = {{10, 20, 30, 255}, {11, 20, 30, 255}, {10, 19, 30, 255}, {10, 20, 31, 255},
                             {10, 20, 30, 1},   {10, 20, 30, 0},   {9, 20, 30, 255},  {10, 20, 30, 128}};
  MakeSource(8, 1, TTesselColorFormat::RGBA8, [&](int X, int) { return row[X]; });
  // Alpha 1 and 128 still match, alpha 0 does not, and a difference of 1 in any colour channel
  // fails.
  const std::vector<uint8_t> expected{255, 0, 0, 0, 255, 0, 0, 255};
  EXPECT_EQ(Mask(*CreateGlobalMask(Source, TPoint{0, 0}, Source.BoundsRect(), 0, false, false)), expected);
  // The same answers as the general test gives with a second reference colour of no match.
  const TColorRGBA8 reference = row[0], none{1, 1, 1, 0};
  // A fully transparent second reference must change nothing, since the nearest-reference rule
  // would never pick it.
  EXPECT_EQ(Mask(*CreateGlobalMask(Source, TPixelPointers{&reference, &none}, TPoint{0, 0}, Source.BoundsRect(), 0,
                                   false, false)),
            expected);
}

TEST_F(ToleranceMaskTest, AntiAliasedEdgeLetsTheFillPass) {
  MakeSource(4, 1, TTesselColorFormat::RGBA8, [](int X, int) {
    const uint8_t v[] = {0, 120, 0, 200};
    return TColorRGBA8{v[X], 0, 0, 255};
  });
  // Pixel 1 is graded to 154 but the fill still passes through it to pixel 2, which matches
  // exactly; pixel 3, at twice the tolerance, gets 0.
  auto mask = CreateContiguousMask(Source, TPoint{0, 0}, Source.BoundsRect(), 100, true, false);
  EXPECT_EQ(Mask(*mask), (std::vector<uint8_t>{255, 154, 255, 0}));
}

TEST_F(ToleranceMaskTest, AreaLimitsTheMaskAndIsClippedToTheSource) {
  MakeSource(70, 10, TTesselColorFormat::RGBA8, [](int, int) { return Paper; });
  // The start (0, 0) lies outside the area, yet the global mask uses its colour. The mask keeps
  // the source's width of 70, and only the area's 5 x 2 = 10 pixels are set.
  auto inside = CreateGlobalMask(Source, TPoint{0, 0}, TRect{60, 2, 65, 4}, 0, false, false);
  ASSERT_EQ(inside->Width(), 70);
  const std::vector<uint8_t> m = Mask(*inside);
  EXPECT_EQ(std::count(m.begin(), m.end(), 255), 10);
  EXPECT_EQ(m[size_t(2) * 70 + 60], 255);
  // Areas reaching past the source are cut to it.
  auto wide = CreateContiguousMask(Source, TPoint{5, 5}, TRect{-50, -50, 500, 500}, 0, false, false);
  const std::vector<uint8_t> w = Mask(*wide);
  EXPECT_EQ(std::count(w.begin(), w.end(), 255), 700);
  auto global = CreateGlobalMask(Source, TPoint{5, 5}, TRect{-50, -50, 500, 500}, 0, false, false);
  EXPECT_EQ(Mask(*global), w);
}

TEST_F(ToleranceMaskTest, StartOutsideGivesEmptyMask) {
  MakeSource(70, 10, TTesselColorFormat::RGBA8, [](int, int) { return Paper; });
  // Starts just past each edge, and far off, give an empty mask from both builders.
  for (TPoint start : {TPoint{-1, 0}, TPoint{70, 0}, TPoint{0, 10}, TPoint{100, 100}}) {
    EXPECT_TRUE(CreateContiguousMask(Source, start, Source.BoundsRect(), 0, false, false)->Empty());
    EXPECT_TRUE(CreateGlobalMask(Source, start, Source.BoundsRect(), 0, false, false)->Empty());
  }
  // Inside the source but outside the area the fill may not start.
  const TColorRGBA8 ref = Paper;
  // Unlike the global case, the contiguous fill gives nothing when the start lies outside the
  // area, with or without explicit references.
  EXPECT_TRUE(CreateContiguousMask(Source, {&ref}, TPoint{1, 1}, TRect{10, 0, 20, 10}, 0, false, false)->Empty());
  EXPECT_TRUE(CreateContiguousMask(Source, TPoint{1, 1}, TRect{10, 0, 20, 10}, 0, false, false)->Empty());
}

TEST_F(ToleranceMaskTest, SourceWithoutColourModeIsRefused) {
  const TColorRGBA8 ref = Paper;
  try {
    // Source was never sized in this test, so it has no colour format and the call must throw.
    CreateGlobalMask(Source, {&ref}, TPoint{0, 0}, TRect{0, 0, 4, 4}, 0, false, false);
    ADD_FAILURE() << "no exception";
  } catch (const ENotImplemented& e) {
    EXPECT_STREQ(e.what(), "Color mode None");
  }
}

TEST_F(ToleranceMaskTest, SixteenBitSourceGivesGray16Mask) {
  Source.SetSize(3, 1, TTesselColorFormat::RGB16);
  const TColorRGB16 pixels[3] = {{0, 0, 0}, {0, 0, 12850}, {0, 0, 12851}};
  // RGB16 sources are not painted by MakeSource, so the pixels are written directly; only the
  // third channel differs.
  TTesselBitmapHelper::WriteRect(Source, 0, 0, 3, 1, pixels);
  // Tolerance 100 on a 16-bit source takes a difference of 12850 but not 12851, and a full value
  // is 32768.
  auto mask = CreateGlobalMask(Source, TPoint{0, 0}, Source.BoundsRect(), 100, false, false);
  ASSERT_EQ(mask->ColorFormat(), TTesselColorFormat::Gray16);
  EXPECT_EQ(PixelAt<uint16_t>(*mask, 0, 0), 32768);
  EXPECT_EQ(PixelAt<uint16_t>(*mask, 1, 0), 32768);
  EXPECT_EQ(PixelAt<uint16_t>(*mask, 2, 0), 0);
}

}  // namespace
}  // namespace velvorin
