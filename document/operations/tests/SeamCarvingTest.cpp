/*
 * Checks the seam carver against a plain reference and through the code that uses it.
 * CalculateSeams numbers every cell of a frame with the order of the seam that takes it, seam 1
 * first. ApplySeams reads those numbers to drop seams when the destination is narrower, or to
 * insert a mixed pixel after seams 1 to D when it is wider; MixPixels gives the mixed values. For
 * the Vertical direction the frame is the picture transposed, so its width is the picture's
 * height. TLayerSeamCarve carves a layer's pixels and impasto, drops the selection, and is undone
 * through a history item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "document/history/tests/DocumentState.h"
#include "document/operations/Carver.h"
#include "document/operations/SeamCarve.h"
#include "document/operations/SeamCarving.h"
#include "document/operations/tests/OperationsTestSupport.h"
#include "document/operations/tests/RecordingSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// The seam order computed the plain way: every map rebuilt in full for every seam and
// every seam found in the numbering by counting the cells still present.
std::vector<int16_t> ReferenceSeams(const std::vector<uint8_t>& Luma, int32_t Columns, int32_t Rows) {
  // orig keeps the starting width for indexing data, while Columns drops by one per seam; the
  // sobel lambda captures Columns by reference, so its bounds follow the current width.
  const int32_t orig = Columns;
  // work holds the luma rows with removed cells erased, and energy holds the Sobel magnitude of
  // each remaining cell in the same layout.
  std::vector<std::vector<int32_t>> work(static_cast<size_t>(Rows)), energy(static_cast<size_t>(Rows));
  for (int32_t r = 0; r < Rows; ++r) work[size_t(r)].assign(Luma.begin() + r * orig, Luma.begin() + (r + 1) * orig);
  // Sobel gradient of one cell of the current work grid. Neighbours outside the grid are skipped,
  // so they count as 0, and the border cells of a flat picture still get energy.
  auto sobel = [&](int32_t R, int32_t C) {
    int32_t gx = 0, gy = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t rr = R + dy, cc = C + dx;
        if (rr < 0 || rr >= Rows || cc < 0 || cc >= Columns) continue;
        const int32_t v = work[size_t(rr)][size_t(cc)];
        // Weight 2 on the centre row for gx and on the centre column for gy, signed by the offset:
        // the usual 3x3 Sobel kernels.
        gx += dx * (dy == 0 ? 2 : 1) * v;
        gy += dy * (dx == 0 ? 2 : 1) * v;
      }
    // The magnitude is rounded to the nearest integer, e.g. gx 3 and gy 4 give 5.
    return int32_t(std::nearbyint(std::sqrt(float(gx * gx + gy * gy))));
  };
  for (int32_t r = 0; r < Rows; ++r)
    for (int32_t c = 0; c < Columns; ++c) energy[size_t(r)].push_back(sobel(r, c));
  // For each original cell, data holds the number of the seam that removed it; 0 marks a cell
  // still present.
  std::vector<int16_t> data(size_t(orig) * Rows, 0);
  int16_t computed = 0;
  // One seam per pass until nothing is left, so every cell ends with a number from 1 to the
  // starting width.
  while (Columns > 0) {
    // The cumulative cost is built from the bottom row up: each cell adds its energy to the
    // cheapest of its up to three neighbours in the row below, so the last row holds its energy
    // alone.
    std::vector<std::vector<int32_t>> m(size_t(Rows), std::vector<int32_t>(size_t(Columns), 0));
    for (int32_t r = Rows - 1; r >= 0; --r)
      for (int32_t c = 0; c < Columns; ++c) {
        int32_t best = 0;
        if (r < Rows - 1) {
          best = m[size_t(r + 1)][size_t(c)];
          if (c > 0) best = std::min(best, m[size_t(r + 1)][size_t(c - 1)]);
          if (c + 1 < Columns) best = std::min(best, m[size_t(r + 1)][size_t(c + 1)]);
        }
        m[size_t(r)][size_t(c)] = energy[size_t(r)][size_t(c)] + best;
      }
    std::vector<int32_t> path(size_t(Rows), 0);
    // min_element returns the first minimum, so a tie in the top row starts the seam at the
    // leftmost cheapest column.
    int32_t c = int32_t(std::min_element(m[0].begin(), m[0].end()) - m[0].begin());
    path[0] = c;
    for (int32_t r = 1; r < Rows; ++r) {
      // d is the cost still to come below the cell chosen in row r - 1, and it equals one of that
      // cell's lower neighbours. Checking straight, then left, then right fixes the tie order.
      const int32_t d = m[size_t(r - 1)][size_t(c)] - energy[size_t(r - 1)][size_t(c)];
      if (m[size_t(r)][size_t(c)] == d) {
      } else if (c > 0 && m[size_t(r)][size_t(c - 1)] == d) {
        --c;
      } else if (c + 1 < Columns && m[size_t(r)][size_t(c + 1)] == d) {
        ++c;
      }
      path[size_t(r)] = c;
    }
    ++computed;
    // The path column is an index into the shrunk row, so it maps to the path-th cell still
    // numbered 0. E.g. path 2, with original cells 0 and 3 already taken, walks 1, 2, 4 and
    // numbers cell 4.
    for (int32_t r = 0; r < Rows; ++r)
      for (int32_t i = 0, n = 0; i < orig; ++i)
        if (data[size_t(r * orig + i)] == 0 && n++ == path[size_t(r)]) {
          data[size_t(r * orig + i)] = computed;
          break;
        }
    // The seam leaves both grids, so the next pass works on the narrower picture.
    for (int32_t r = 0; r < Rows; ++r) {
      work[size_t(r)].erase(work[size_t(r)].begin() + path[size_t(r)]);
      energy[size_t(r)].erase(energy[size_t(r)].begin() + path[size_t(r)]);
    }
    --Columns;
    // Only the cells left and right of each removed cell, in that row and the rows beside it, get
    // a fresh energy; every other energy stays as computed in an earlier pass.
    for (int32_t r = 0; r < Rows; ++r) {
      const int32_t g = path[size_t(r)];
      for (int32_t rr = r - 1; rr <= r + 1; ++rr)
        for (int32_t cc = g - 1; cc <= g; ++cc)
          if (cc >= 0 && cc < Columns - 1 && rr >= 0 && rr < Rows) energy[size_t(rr)][size_t(cc)] = sobel(rr, cc);
    }
  }
  return data;
}

// Fixture on a 300 by 200 document, with helpers for building gray pictures and reading seam
// numbers.
class SeamCarvingTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(300, 200);
  }
  // A Gray8 bitmap of W by H whose pixel at (x, y) is Value(x, y).
  static std::unique_ptr<TTesselBitmap> Gray(int32_t W, int32_t H, const std::function<uint8_t(int, int)>& Value) {
    auto bitmap = std::make_unique<TTesselBitmap>();
    bitmap->SetSize(W, H, TTesselColorFormat::Gray8);
    Paint<uint8_t>(*bitmap, Value);
    return bitmap;
  }
  // Copies the seam numbers of the whole frame, OrigWidth times OrigHeight values, so they can be
  // compared as one vector.
  static std::vector<int16_t> SeamData(const TSeams& Seams) {
    const int16_t* d = Seams.Data()->Data();
    return std::vector<int16_t>(d, d + size_t(Seams.OrigWidth()) * Seams.OrigHeight());
  }
  // The first seam's column in every row.
  static std::vector<int32_t> FirstSeam(const TSeams& Seams) {
    std::vector<int32_t> columns;
    for (int32_t r = 0; r < Seams.OrigHeight(); ++r)
      columns.push_back(int32_t(std::find(Seams.Row(r), Seams.Row(r) + Seams.OrigWidth(), 1) - Seams.Row(r)));
    return columns;
  }
};

TEST_F(SeamCarvingTest, TheSeamOrderIsTheOneOfTheFullComputation) {
  struct Case {
    int32_t W, H;
    TSeamsDirection Direction;
    int Levels;  // few levels give many equal costs
  };
  // The cases cover both directions, sizes up to 70, and frames one column wide and one row high;
  // Levels 2, 3 and 5 quantize the pixels to few values, so many seam costs tie.
  const Case cases[] = {{17, 9, TSeamsDirection::Horizontal, 256}, {23, 14, TSeamsDirection::Horizontal, 3},
                        {9, 31, TSeamsDirection::Vertical, 256},   {70, 66, TSeamsDirection::Horizontal, 2},
                        {66, 70, TSeamsDirection::Vertical, 5},    {1, 12, TSeamsDirection::Horizontal, 256},
                        {12, 1, TSeamsDirection::Horizontal, 256}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " direction " << int(c.Direction));
    std::vector<uint8_t> pixels(size_t(c.W) * c.H);
    // Levels values spread over 0..255: with 3 levels the step is 255 / 2 = 127, giving 0, 127 and
    // 254; with 256 levels the step is 1.
    for (uint8_t& p : pixels) p = uint8_t(random() % c.Levels * (255 / std::max(1, c.Levels - 1)));
    auto bitmap = Gray(c.W, c.H, [&](int X, int Y) { return pixels[size_t(Y) * c.W + X]; });
    // For the Vertical direction the reference frame is the transpose, so its columns are the
    // picture's rows: a 9 by 31 picture becomes a frame 31 wide and 9 high.
    const bool across = c.Direction == TSeamsDirection::Horizontal;
    const int32_t columns = across ? c.W : c.H, rows = across ? c.H : c.W;
    std::vector<uint8_t> frame(size_t(columns) * rows);
    for (int32_t y = 0; y < c.H; ++y)
      for (int32_t x = 0; x < c.W; ++x)
        frame[across ? size_t(y) * columns + x : size_t(x) * columns + y] = pixels[size_t(y) * c.W + x];
    std::unique_ptr<TSeams> seams = CalculateSeams(bitmap.get(), c.Direction, nullptr);
    ASSERT_TRUE(seams);
    // Every seam is computed, as many as the frame has columns.
    EXPECT_EQ(seams->Computed(), columns);
    EXPECT_EQ(seams->OrigWidth(), columns);
    EXPECT_EQ(seams->OrigHeight(), rows);
    EXPECT_EQ(SeamData(*seams), ReferenceSeams(frame, columns, rows));
    // Each row must hold every seam number from 1 to the width exactly once, since every seam
    // takes one cell per row.
    for (int32_t r = 0; r < rows; ++r) {
      std::vector<int16_t> row(seams->Row(r), seams->Row(r) + columns);
      std::sort(row.begin(), row.end());
      for (int32_t i = 0; i < columns; ++i) ASSERT_EQ(row[size_t(i)], i + 1);
    }
  }
}

TEST_F(SeamCarvingTest, FirstSeams) {
  // noise is indexed with a stride of 64, but only its 11 by 8 corner is read.
  std::mt19937 random(3);
  std::vector<uint8_t> noise(64 * 64);
  for (uint8_t& p : noise) p = uint8_t(random());
  struct Case {
    const char* Name;
    std::function<uint8_t(int, int)> Value;
    std::vector<int32_t> Expected;
  };
  const Case cases[] = {
      // Dark and flat only around the middle column: that column has the lowest energy.
      {"flat middle", [&](int X, int Y) { return std::abs(X - 5) <= 1 ? uint8_t(0) : uint8_t(128 | noise[size_t(Y * 64 + X)]); },
       std::vector<int32_t>(8, 5)},
      // A uniform picture: the top row ties start at the leftmost cheapest column (the
      // border columns carry the Sobel edge), ties below keep the seam straight.
      {"uniform", [](int, int) { return uint8_t(100); }, std::vector<int32_t>(8, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto bitmap = Gray(11, 8, c.Value);
    std::unique_ptr<TSeams> seams = CalculateSeams(bitmap.get(), TSeamsDirection::Horizontal, nullptr);
    ASSERT_TRUE(seams);
    EXPECT_EQ(FirstSeam(*seams), c.Expected);
  }
}

// Narrowing an 11-wide picture by one takes one seam. The zero band in columns 4 to 6 leaves
// column 5 with zero energy in every row, even at the top and bottom, and the check expects
// exactly that column to be gone, with later pixels shifted left by one.
TEST_F(SeamCarvingTest, RemovingOneSeamRemovesTheLowEnergyColumn) {
  std::mt19937 random(5);
  std::vector<uint8_t> noise(11 * 8);
  for (uint8_t& p : noise) p = uint8_t(random());
  // OR with 128 keeps every noisy pixel at 128 or above, far from the zero band.
  auto value = [&](int X, int Y) { return std::abs(X - 5) <= 1 ? uint8_t(0) : uint8_t(128 | noise[size_t(Y * 11 + X)]); };
  auto source = Gray(11, 8, value);
  auto seams = CalculateSeams(source.get(), TSeamsDirection::Horizontal, nullptr);
  TTesselBitmap dest;
  dest.SetSize(10, 8, TTesselColorFormat::Gray8);
  ASSERT_TRUE(ApplySeams(source.get(), &dest, seams.get(), nullptr));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(PixelAt<uint8_t>(dest, x, y), value(x < 5 ? x : x + 1, y));
}

TEST_F(SeamCarvingTest, ShrinkingRemovesTheFlatPartAndKeepsTheDetail) {
  // Detail (a checker board) on the left 40 columns, a flat sky on the right 40.
  auto value = [](int X, int Y) { return X < 40 ? uint8_t(((X / 2 + Y / 2) & 1) * 200 + 20) : uint8_t(180); };
  auto source = Gray(80, 30, value);
  auto seams = CalculateSeams(source.get(), TSeamsDirection::Horizontal, nullptr);
  ASSERT_TRUE(seams);
  TTesselBitmap dest;
  // Going from 80 to 55 takes 25 seams, fewer than the 40 flat columns. The checks skip columns 39
  // and 40, where the detail meets the sky.
  dest.SetSize(55, 30, TTesselColorFormat::Gray8);
  ASSERT_TRUE(ApplySeams(source.get(), &dest, seams.get(), nullptr));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 39; ++x) ASSERT_EQ(PixelAt<uint8_t>(dest, x, y), value(x, y)) << x << "," << y;
    for (int x = 41; x < 55; ++x) ASSERT_EQ(PixelAt<uint8_t>(dest, x, y), 180) << x << "," << y;
  }
}

// Each case gives two pixels of one format and the bytes MixPixels must write for their mix.
TEST_F(SeamCarvingTest, Mixes) {
  // rgba8 takes the channels in B, G, R, A byte order.
  auto rgba8 = [](uint8_t B, uint8_t G, uint8_t R, uint8_t A) { return std::vector<uint8_t>{B, G, R, A}; };
  // words copies the 16-bit values' bytes in host order.
  auto words = [](std::initializer_list<uint16_t> W) {
    std::vector<uint8_t> out(W.size() * 2);
    std::memcpy(out.data(), W.begin(), out.size());
    return out;
  };
  struct Case {
    const char* Name;
    TTesselColorFormat Format;
    std::vector<uint8_t> P, Q, Expected;
  };
  // Formats without alpha take the mean rounded down, e.g. (0 + 255) / 2 = 127 and (32768 + 32767)
  // / 2 = 32767; the opaque rule instead gives (0 x 256 + 127 x 255) shr 8 = 126 for the rgba8
  // blue. When one side is fully transparent the colour comes from the other side: the alpha
  // becomes half of q's (200 to 100) when p is transparent, and stays p's when q is.
  const Case cases[] = {
      {"gray8 mean rounds down", TTesselColorFormat::Gray8, {10}, {13}, {11}},
      {"rgb8", TTesselColorFormat::RGB8, {0, 255, 100}, {255, 0, 101}, {127, 127, 100}},
      {"gray16", TTesselColorFormat::Gray16, words({32768}), words({1}), words({16384})},
      {"rgb16", TTesselColorFormat::RGB16, words({0, 3, 32768}), words({32768, 0, 32767}), words({16384, 1, 32767})},
      // Opaque: (c x 256 + 127 x (q - c)) shr 8, alpha stays.
      {"rgba8 opaque", TTesselColorFormat::RGBA8, rgba8(0, 200, 100, 255), rgba8(255, 0, 100, 255),
       rgba8(126, 100, 100, 255)},
      {"rgba8 transparent first", TTesselColorFormat::RGBA8, rgba8(9, 9, 9, 0), rgba8(10, 20, 30, 200),
       rgba8(10, 20, 30, 100)},
      {"rgba8 transparent next", TTesselColorFormat::RGBA8, rgba8(1, 2, 3, 77), rgba8(200, 200, 200, 0),
       rgba8(1, 2, 3, 77)},
      // e = 100, f = 100: alpha 100 + (156 x 100 shr 8) = 160, w = 25600 div (100 + 60) = 160.
      {"rgba8 both partial", TTesselColorFormat::RGBA8, rgba8(0, 100, 200, 100), rgba8(255, 100, 0, 200),
       rgba8(159, 100, 75, 160)},
      {"impasto8 (alpha M)", TTesselColorFormat::Impasto8, {0, 100, 255}, {255, 100, 255}, {126, 100, 255}},
      {"rgba16 opaque", TTesselColorFormat::RGBA16, words({0, 32768, 0, 32768}), words({32768, 0, 0, 32768}),
       words({16384, 16384, 0, 32768})},
      {"impasto16 transparent first", TTesselColorFormat::Impasto16, words({5, 5, 0}), words({100, 200, 32768}),
       words({100, 200, 16384})},
      {"no format", TTesselColorFormat::None, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // out starts filled with 0xEE and holds 8 bytes, the size of an rgba16 pixel. Only
    // Expected.size() bytes are compared, so the no-format case checks nothing but that the call
    // returns.
    uint8_t out[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    MixPixels(c.P.data(), c.Q.data(), out, c.Format);
    EXPECT_EQ(std::vector<uint8_t>(out, out + c.Expected.size()), c.Expected);
  }
}

// Growth inserts after every cell of seams 1..D the mix with its next neighbour, a
// copy after the last cell of a line; in both directions.
TEST_F(SeamCarvingTest, GrowingInsertsMixedPixelsAfterTheFirstSeams) {
  struct Case {
    TSeamsDirection Direction;
    int32_t W, H, NewLength;
  };
  // The cases grow by 1.5 times up to exactly twice. For Vertical they grow the picture's height,
  // which is the frame width there: 5 by 20 to 27 inserts after seams 1 to 7.
  const Case cases[] = {{TSeamsDirection::Horizontal, 100, 4, 150},
                        {TSeamsDirection::Horizontal, 30, 3, 60},
                        {TSeamsDirection::Vertical, 3, 40, 80},
                        {TSeamsDirection::Vertical, 5, 20, 27}};
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " to " << c.NewLength);
    const bool across = c.Direction == TSeamsDirection::Horizontal;
    TTesselBitmap source;
    source.SetSize(c.W, c.H, TTesselColorFormat::RGBA8);
    Paint<TColorRGBA8>(source, [&](int, int) { return Solid(uint8_t(random()), uint8_t(random()), uint8_t(random())); });
    auto seams = CalculateSeams(&source, c.Direction, nullptr);
    TTesselBitmap dest;
    dest.SetSize(across ? c.NewLength : c.W, across ? c.H : c.NewLength, TTesselColorFormat::RGBA8);
    ASSERT_TRUE(ApplySeams(&source, &dest, seams.get(), nullptr));
    // d is how many seams get a pixel inserted after them: 150 - 100 = 50 in the first case.
    const int32_t d = c.NewLength - seams->OrigWidth();
    auto src = [&](int32_t Col, int32_t Row) {
      return across ? PixelAt<TColorRGBA8>(source, Col, Row) : PixelAt<TColorRGBA8>(source, Row, Col);
    };
    auto out = [&](int32_t Col, int32_t Row) {
      return across ? PixelAt<TColorRGBA8>(dest, Col, Row) : PixelAt<TColorRGBA8>(dest, Row, Col);
    };
    // Packs the four channels, so a mismatch reports one number.
    auto bits = [](TColorRGBA8 C) { return uint32_t(C.B) | uint32_t(C.G) << 8 | uint32_t(C.R) << 16 | uint32_t(C.A) << 24; };
    for (int32_t r = 0; r < seams->OrigHeight(); ++r) {
      // o walks the destination line while col walks the source line.
      int32_t o = 0;
      for (int32_t col = 0; col < seams->OrigWidth(); ++col) {
        const TColorRGBA8 p = src(col, r);
        ASSERT_EQ(bits(out(o++, r)), bits(p));
        const int32_t n = seams->Row(r)[col];
        if (n < 1 || n > d) continue;
        // The last cell of a line has no next neighbour, so it is repeated.
        if (col + 1 == seams->OrigWidth()) {
          ASSERT_EQ(bits(out(o++, r)), bits(p));
          continue;
        }
        const TColorRGBA8 q = src(col + 1, r), m = out(o++, r);
        // Opaque sources give opaque mixes, and blue and red follow the opaque rule of the Mixes
        // cases.
        ASSERT_EQ(m.A, 255);
        ASSERT_EQ(m.B, (p.B * 256 + 127 * (q.B - p.B)) >> 8);
        ASSERT_EQ(m.R, (p.R * 256 + 127 * (q.R - p.R)) >> 8);
      }
      // Every line ends exactly at the new length, so seams 1..d held one cell in each line.
      ASSERT_EQ(o, c.NewLength);
    }
  }
}

// Shrinks 20 to 15, then grows back to 20 with seams computed on the narrow picture. The grown
// cells are mixes of neighbours rather than the removed pixels, so the ramp X * 12 + Y does not
// come back.
TEST_F(SeamCarvingTest, ShrinkingThenGrowingIsNotTheIdentity) {
  auto source = Gray(20, 6, [](int X, int Y) { return uint8_t(X * 12 + Y); });
  auto seams = CalculateSeams(source.get(), TSeamsDirection::Horizontal, nullptr);
  TTesselBitmap narrow;
  narrow.SetSize(15, 6, TTesselColorFormat::Gray8);
  ASSERT_TRUE(ApplySeams(source.get(), &narrow, seams.get(), nullptr));
  auto back = CalculateSeams(&narrow, TSeamsDirection::Horizontal, nullptr);
  TTesselBitmap wide;
  wide.SetSize(20, 6, TTesselColorFormat::Gray8);
  ASSERT_TRUE(ApplySeams(&narrow, &wide, back.get(), nullptr));
  EXPECT_NE(ReadAll(wide), ReadAll(*source));
}

// The refused calls cover no seams, a destination of the seams' own width, a different height, a
// different colour format, and a source whose size is not the one the seams were computed for.
TEST_F(SeamCarvingTest, ApplyRefusesWhatDoesNotFitTheSeams) {
  auto source = Gray(20, 6, [](int X, int) { return uint8_t(X); });
  auto seams = CalculateSeams(source.get(), TSeamsDirection::Horizontal, nullptr);
  TTesselBitmap same, otherHeight, otherFormat, ok;
  same.SetSize(20, 6, TTesselColorFormat::Gray8);
  otherHeight.SetSize(15, 7, TTesselColorFormat::Gray8);
  otherFormat.SetSize(15, 6, TTesselColorFormat::RGBA8);
  ok.SetSize(15, 6, TTesselColorFormat::Gray8);
  EXPECT_FALSE(ApplySeams(source.get(), &ok, nullptr, nullptr));
  EXPECT_FALSE(ApplySeams(source.get(), &same, seams.get(), nullptr));
  EXPECT_FALSE(ApplySeams(source.get(), &otherHeight, seams.get(), nullptr));
  EXPECT_FALSE(ApplySeams(source.get(), &otherFormat, seams.get(), nullptr));
  EXPECT_FALSE(ApplySeams(&ok, &same, seams.get(), nullptr));  // not the seams' picture
  EXPECT_TRUE(ApplySeams(source.get(), &ok, seams.get(), nullptr));
}

TEST_F(SeamCarvingTest, LuminanceByFormatDecidesTheSeams) {
  // The same picture in every colour format finds the same seams; a transparent
  // RGBA pixel counts as black.
  auto value = [](int X, int Y) { return uint8_t((X * 37 + Y * 11) % 256); };
  auto gray = Gray(12, 7, value);
  const std::vector<int16_t> expected = SeamData(*CalculateSeams(gray.get(), TSeamsDirection::Horizontal, nullptr));
  TTesselBitmap rgb8, rgb16, rgba16, transparent;
  rgb8.SetSize(12, 7, TTesselColorFormat::RGB8);
  Paint<TColorRGB8>(rgb8, [&](int X, int Y) { return TColorRGB8{value(X, Y), value(X, Y), value(X, Y)}; });
  EXPECT_EQ(SeamData(*CalculateSeams(&rgb8, TSeamsDirection::Horizontal, nullptr)), expected);
  rgba16.SetSize(12, 7, TTesselColorFormat::RGBA16);
  Paint<TColorRGBA16>(rgba16, [&](int X, int Y) {
    // Channel8To16Table brings the 8-bit value to the 16-bit scale, and alpha 32768 is full, so
    // the same seams are expected as for the gray picture.
    const uint16_t v = Channel8To16Table[value(X, Y)];
    return TColorRGBA16{v, v, v, 32768};
  });
  EXPECT_EQ(SeamData(*CalculateSeams(&rgba16, TSeamsDirection::Horizontal, nullptr)), expected);
  // The reference for the transparent case is the same picture with column 4 black.
  auto black = Gray(12, 7, [&](int X, int Y) { return X == 4 ? uint8_t(0) : value(X, Y); });
  transparent.SetSize(12, 7, TTesselColorFormat::RGBA8);
  Paint<TColorRGBA8>(transparent, [&](int X, int Y) {
    return X == 4 ? Solid(255, 255, 255, 0) : Solid(value(X, Y), value(X, Y), value(X, Y));
  });
  EXPECT_EQ(SeamData(*CalculateSeams(&transparent, TSeamsDirection::Horizontal, nullptr)),
            SeamData(*CalculateSeams(black.get(), TSeamsDirection::Horizontal, nullptr)));
}

// The same fixture, under its own name for the layer operation.
class LayerSeamCarveTest : public SeamCarvingTest {};

TEST_F(LayerSeamCarveTest, CarvesPixelsAndImpastoAndKeepsTheTopLeftCorner) {
  // A 60 by 40 layer at (12, 7), with detail in the columns below 30 and flat gray 90 to the
  // right; the checks expect the detailed left part to survive the width pass from 60 to 45.
  TPixelLayer* layer = AddPainted("layer", 12, 7, 60, 40, [](int X, int Y) {
    return X < 30 ? Solid(uint8_t(X * 8), uint8_t(Y * 6), uint8_t((X ^ Y) * 4)) : Solid(90, 90, 90);
  });
  layer->AddImpasto();
  // A selection is made so that the carve's dropping of it can be checked.
  Doc->Selection()->CreateMask(TColorGray16{32768});
  std::vector<uint8_t> percents;
  TLayerSeamCarve carve(Doc.get(), layer->Index());
  carve.SetOnProgress([&](uint8_t P) { percents.push_back(P); });
  // In one call the width shrinks by 15 and the height grows by 12.
  ASSERT_TRUE(carve.SeamCarve(TSize{45, 52}));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(layer->Pixel()->Width(), 45);
  EXPECT_EQ(layer->Pixel()->Height(), 52);
  EXPECT_EQ(layer->Impasto()->Width(), 45);
  EXPECT_EQ(layer->Impasto()->Height(), 52);
  // The top-left stays at (12, 7), while right and bottom follow the new size: 12 + 45 = 57 and 7
  // + 52 = 59.
  EXPECT_EQ(layer->Location(), (TFloatRect{12, 7, 57, 59}));
  // Reported progress must never go back.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  ASSERT_FALSE(percents.empty());
  // The detailed left half is still there.
  for (int x = 0; x < 29; ++x) ASSERT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), x, 0).B, uint8_t(x * 8));
}

// One pass adds at most one cell after each cell of a line, so 10 to 35 columns needs more than
// one pass.
TEST_F(LayerSeamCarveTest, GrowsBeyondTwiceTheWidthInSteps) {
  TPixelLayer* layer = AddPainted("layer", 0, 0, 10, 6, [](int X, int Y) { return Solid(uint8_t(X * 20), uint8_t(Y), 7); });
  ASSERT_TRUE(TLayerSeamCarve(Doc.get(), layer->Index()).SeamCarve(TSize{35, 6}));
  EXPECT_EQ(layer->Pixel()->Width(), 35);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 34, 5).B, 180);  // last column duplicated, never blank
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 34, 5).A, 255);
}

// Each refused case must also leave the pixels unchanged and the selection gone; the selection is
// recreated before every case.
TEST_F(LayerSeamCarveTest, RefusesWithoutChangingTheLayer) {
  TPixelLayer* pixel = AddPainted("pixel", 0, 0, 20, 10, [](int X, int) { return Solid(uint8_t(X), 0, 0); });
  Doc->Layer()->NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  Doc->Layer()->NewGroup("group", TLayerColor::Default(), false, -1);
  struct Case {
    const char* Name;
    int32_t Index;
    TSize Size;
  };
  // The cases are the layer's own size, a text layer, a group layer, a zero width, and an index
  // with no layer.
  const Case cases[] = {{"same size", 0, {20, 10}},
                        {"text layer", 1, {5, 5}},
                        {"group layer", 2, {5, 5}},
                        {"no width", 0, {0, 10}},
                        {"no layer", 7, {5, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc->Selection()->CreateMask(TColorGray16{32768});
    const std::string before = history_testing::BitmapState(pixel->Pixel());
    EXPECT_FALSE(TLayerSeamCarve(Doc.get(), c.Index).SeamCarve(c.Size));
    EXPECT_FALSE(Doc->Selection()->IsPresent());
    EXPECT_EQ(history_testing::BitmapState(pixel->Pixel()), before);
  }
}

// Seams that cannot be computed (here: a frame longer than seam numbers reach) leave
// the layer as it was, also when the width pass had already succeeded.
TEST_F(LayerSeamCarveTest, SeamsThatCannotBeComputedLeaveTheLayerAsItWas) {
  struct Case {
    const char* Name;
    int32_t W, H;
    TSize NewSize;
  };
  // Seam numbers are int16_t, so 32800 cells in a frame line are more than they can count. In the
  // second case the width pass from 6 to 5 has a 6-wide frame; only the height pass, whose frame
  // is 32800 wide, fails.
  const Case cases[] = {{"too wide", 32800, 2, {32700, 2}}, {"too high after the width pass", 6, 32800, {5, 32700}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh document for each case, so each starts with only the one huge layer.
    Doc = NewDocument(300, 200);
    TPixelLayer* layer = AddPixel(*Doc, "wide", -1, c.W, c.H);
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), 0, 0, 4, 2, 0xFF102030u);
    const std::string before = history_testing::BitmapState(layer->Pixel());
    const TFloatRect location = layer->Location();
    EXPECT_FALSE(TLayerSeamCarve(Doc.get(), layer->Index()).SeamCarve(c.NewSize));
    EXPECT_EQ(history_testing::BitmapState(layer->Pixel()), before);
    EXPECT_EQ(layer->Location(), location);
  }
}

TEST_F(LayerSeamCarveTest, UndoRestoresTheLayerAndTheSelection) {
  TPixelLayer* layer = AddPainted("layer", 3, 4, 40, 30, [](int X, int Y) { return Solid(uint8_t(X * 5), uint8_t(Y * 7), 1); });
  layer->AddImpasto();
  Doc->Selection()->CreateMask(TRect{5, 5, 20, 20}, TColorGray16{32768});
  // before is captured ahead of the history entry, so it is the state undo must return to.
  const std::string before = history_testing::DocumentState(*Doc);
  {
    THistoryAdd add = Doc->History()->BeginAdd("Content-Aware scale", THistoryEntryKind::Default);
    ASSERT_TRUE(add);
    // Records into the open history item before the carve runs, so the item holds the layer as it
    // was.
    RecordLayerCarve(*add.Item(), *Doc, *layer);
    ASSERT_TRUE(TLayerSeamCarve(Doc.get(), layer->Index()).SeamCarve(TSize{30, 36}));
  }
  const std::string after = history_testing::DocumentState(*Doc);
  ASSERT_NE(after, before);
  THistoryItemRestoreOptions options;
  // Undo must return exactly to before, and redo exactly to after.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(history_testing::DocumentState(*Doc), before);
  ASSERT_TRUE(Doc->History()->StepForward(options));
  EXPECT_EQ(history_testing::DocumentState(*Doc), after);
}

}  // namespace
}  // namespace velvorin
