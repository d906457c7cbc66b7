/*
 * Tests the mask filters behind the selection edge commands against direct references. Blur is
 * compared with a two-pass convolution using BlurKernel's weights, and Shrink and Grow with the
 * minimum and maximum under the disk that DiskProfile describes, on random block masks in 8 and 16
 * bits. TSelectionFeather, TSelectionContract and TSelectionExpand are then run on a document's
 * selection, whose mask and location they change; the contract and expand values map to disk radii
 * as ModifySelectionRadius gives. TExactDivisor is compared with plain integer division.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/Blur.h"
#include "document/operations/Contract.h"
#include "document/operations/DiskFilter.h"
#include "document/operations/Expand.h"
#include "document/operations/Feather.h"
#include "document/operations/Grow.h"
#include "document/operations/Shrink.h"
#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// A mask in memory: W by H samples stored row by row.
template <class TSample>
struct TMask {
  int32_t W, H;
  std::vector<TSample> Data;
  TSample At(int32_t X, int32_t Y) const { return Data[size_t(Y) * W + X]; }
};

// Reads the whole bitmap into a mask of its size.
template <class TSample>
TMask<TSample> Read(TTesselBitmap& Bitmap) {
  TMask<TSample> m{Bitmap.Width(), Bitmap.Height(), std::vector<TSample>(size_t(Bitmap.Width()) * Bitmap.Height())};
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, m.W, m.H, m.Data.data());
  return m;
}

// Resizes the bitmap to the mask, Gray8 for 1-byte samples and Gray16 otherwise, then writes every
// sample.
template <class TSample>
void Write(TTesselBitmap& Bitmap, const TMask<TSample>& M) {
  Bitmap.SetSize(M.W, M.H, sizeof(TSample) == 1 ? TTesselColorFormat::Gray8 : TTesselColorFormat::Gray16);
  TTesselBitmapHelper::WriteRect(Bitmap, 0, 0, M.W, M.H, M.Data.data());
}

// Blocks of full value, some graded samples, on 0: runs of many lengths.
template <class TSample>
TMask<TSample> Blocks(int32_t W, int32_t H, uint32_t Seed) {
  // A full 16-bit mask sample is 32768, not 65535.
  const TSample full = sizeof(TSample) == 1 ? 255 : 32768;
  std::mt19937 random(Seed);
  TMask<TSample> m{W, H, std::vector<TSample>(size_t(W) * H, 0)};
  // Twelve rectangles of 1 to W / 3 by 1 to H / 3 at random corners, clipped at the right and
  // bottom, and one in three gets a random value below full. W and H must be at least 3, or the
  // modulo divides by 0.
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t x = int32_t(random() % W), y = int32_t(random() % H);
    const int32_t w = 1 + int32_t(random() % (W / 3)), h = 1 + int32_t(random() % (H / 3));
    const TSample v = random() % 3 == 0 ? TSample(random() % full) : full;
    for (int32_t yy = y; yy < std::min(H, y + h); ++yy)
      for (int32_t xx = x; xx < std::min(W, x + w); ++xx) m.Data[size_t(yy) * W + xx] = v;
  }
  return m;
}

// Straight convolution with the kernel's weights -n .. n - 1, edges repeated.
template <class TSample>
TMask<TSample> ReferenceBlur(const TMask<TSample>& In, float Radius) {
  // The weights are summed over the same offsets -N .. N - 1 used below, so a uniform mask keeps
  // its value exactly.
  const TBlurKernel k = BlurKernel(Radius);
  int64_t total = 0;
  for (int32_t i = -k.N; i < k.N; ++i) total += k.Weight(i);
  // One pass along columns or rows. Coordinates are clamped, so the edge sample repeats beyond the
  // border, and the division truncates after each pass, the vertical one first.
  auto pass = [&](const TMask<TSample>& S, bool Vertical) {
    TMask<TSample> out = S;
    for (int32_t y = 0; y < S.H; ++y)
      for (int32_t x = 0; x < S.W; ++x) {
        int64_t sum = 0;
        for (int32_t i = -k.N; i < k.N; ++i) {
          const int32_t xx = Vertical ? x : std::clamp(x + i, 0, S.W - 1);
          const int32_t yy = Vertical ? std::clamp(y + i, 0, S.H - 1) : y;
          sum += int64_t(k.Weight(i)) * S.At(xx, yy);
        }
        out.Data[size_t(y) * S.W + x] = TSample(sum / total);
      }
    return out;
  };
  return pass(pass(In, true), false);
}

// Minimum or maximum under the disk, straight from its definition.
template <class TSample>
TMask<TSample> ReferenceDisk(const TMask<TSample>& In, int32_t R, bool Grow) {
  // For each column offset d from -R to R, h holds how many rows above and below the centre the
  // disk reaches.
  const std::vector<int16_t> h = DiskProfile(R);
  TMask<TSample> out = In;
  for (int32_t y = 0; y < In.H; ++y)
    for (int32_t x = 0; x < In.W; ++x) {
      // Grow takes a maximum starting at 0, and Shrink a minimum starting at the largest sample
      // value.
      TSample best = Grow ? 0 : TSample(sizeof(TSample) == 1 ? 255 : 65535);
      for (int32_t d = -R; d <= R; ++d)
        for (int32_t yy = y - h[size_t(d + R)]; yy <= y + h[size_t(d + R)]; ++yy) {
          int32_t xx = x + d;
          TSample v = 0;
          // Grow clamps columns but not rows, and a row outside gives 0, which never raises a
          // maximum. For Shrink any cell outside the mask counts as 0, so the border erodes.
          if (Grow) xx = std::clamp(xx, 0, In.W - 1);
          if (xx >= 0 && xx < In.W && yy >= 0 && yy < In.H) v = In.At(xx, yy);
          best = Grow ? std::max(best, v) : std::min(best, v);
        }
      out.Data[size_t(y) * In.W + x] = best;
    }
  return out;
}

TEST(BlurKernelTest, WeightsOfTypicalRadii) {
  struct TCase {
    float Radius;
    std::vector<int32_t> Weights;
  };
  const TCase cases[] = {
      {1, {1, 255, 1}},
      {2, {1, 63, 255, 63, 1}},
      {3, {0, 21, 137, 255, 137, 21, 0}},
      {10, {0, 2, 7, 16, 34, 63, 105, 154, 204, 241, 255, 241, 204, 154, 105, 63, 34, 16, 7, 2, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(BlurKernel(c.Radius).Weights, c.Weights) << "radius " << c.Radius;
  // The centre weight is 255 even at radius 50, and radius 25 reaches N = 26.
  EXPECT_EQ(BlurKernel(25).N, 26);
  EXPECT_EQ(BlurKernel(50).Weight(0), 255);
}

// Each entry is the disk's half-height at one column offset from -R to R, so DiskProfile(2) covers
// 3 + 5 + 5 + 5 + 3 = 21 cells.
TEST(DiskProfileTest, HeightsOfTypicalRadii) {
  EXPECT_EQ(DiskProfile(1), (std::vector<int16_t>{1, 1, 1}));
  EXPECT_EQ(DiskProfile(2), (std::vector<int16_t>{1, 2, 2, 2, 1}));
  EXPECT_EQ(DiskProfile(3), (std::vector<int16_t>{2, 3, 3, 3, 3, 3, 2}));
  EXPECT_EQ(DiskProfile(5), (std::vector<int16_t>{2, 4, 4, 5, 5, 5, 5, 5, 4, 4, 2}));
}

class MaskFilterTest : public EngineTest {};

TEST_F(MaskFilterTest, BlurOfSinglePixelWithRadiusOne) {
  TTesselBitmap bitmap;
  TMask<uint8_t> m{5, 5, std::vector<uint8_t>(25, 0)};
  m.Data[12] = 255;
  Write(bitmap, m);
  ASSERT_TRUE(Blur(bitmap, 1));
  const TMask<uint8_t> out = Read<uint8_t>(bitmap);
  // 253 is 255 x 255 / 256 = 254 after one pass and 254 x 255 / 256 = 253 after the second, the
  // same steps the 16-bit feather test spells out.
  for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(out.Data[size_t(i)], i == 12 ? 253 : 0) << i;
}

// Four radii, including the fractional 2.5 and the large 50, on a 150 by 110 mask, then one 16-bit
// case; the progress must end at 100.
TEST_F(MaskFilterTest, BlurMatchesStraightConvolution) {
  for (float radius : {1.0f, 2.5f, 10.0f, 50.0f}) {
    TTesselBitmap bitmap;
    const TMask<uint8_t> m = Blocks<uint8_t>(150, 110, 7);
    Write(bitmap, m);
    std::vector<uint8_t> steps;
    ASSERT_TRUE(Blur(bitmap, radius, [&](uint8_t p) { steps.push_back(p); }));
    EXPECT_EQ(Read<uint8_t>(bitmap).Data, ReferenceBlur(m, radius).Data) << "radius " << radius;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 100);
  }
  TTesselBitmap wide;
  const TMask<uint16_t> m16 = Blocks<uint16_t>(90, 70, 3);
  Write(wide, m16);
  ASSERT_TRUE(Blur(wide, 10));
  EXPECT_EQ(Read<uint16_t>(wide).Data, ReferenceBlur(m16, 10).Data);
}

// Radius 1000 reaches far past the 300 by 20 mask, so every sample draws on clamped edge copies,
// yet the result must stay exactly 32768.
TEST_F(MaskFilterTest, BlurOfUniformSixteenBitMaskAtHugeRadiusStaysFull) {
  TTesselBitmap bitmap;
  Write(bitmap, TMask<uint16_t>{300, 20, std::vector<uint16_t>(6000, 32768)});
  ASSERT_TRUE(Blur(bitmap, 1000));
  const TMask<uint16_t> out = Read<uint16_t>(bitmap);
  EXPECT_TRUE(std::all_of(out.Data.begin(), out.Data.end(), [](uint16_t v) { return v == 32768; }));
}

// Radii 1 to 9 on 8-bit block masks, then radius 3 on a 16-bit one.
TEST_F(MaskFilterTest, ShrinkAndGrowMatchTheDiskDefinition) {
  for (int32_t r : {1, 2, 3, 5, 9}) {
    const TMask<uint8_t> m = Blocks<uint8_t>(70, 50, uint32_t(r));
    TTesselBitmap shrunk, grown;
    Write(shrunk, m);
    Write(grown, m);
    ASSERT_TRUE(Shrink(shrunk, r));
    ASSERT_TRUE(Grow(grown, r));
    EXPECT_EQ(Read<uint8_t>(shrunk).Data, ReferenceDisk(m, r, false).Data) << "shrink r " << r;
    EXPECT_EQ(Read<uint8_t>(grown).Data, ReferenceDisk(m, r, true).Data) << "grow r " << r;
  }
  const TMask<uint16_t> m16 = Blocks<uint16_t>(40, 30, 11);
  TTesselBitmap shrunk, grown;
  Write(shrunk, m16);
  Write(grown, m16);
  ASSERT_TRUE(Shrink(shrunk, 3));
  ASSERT_TRUE(Grow(grown, 3));
  EXPECT_EQ(Read<uint16_t>(shrunk).Data, ReferenceDisk(m16, 3, false).Data);
  EXPECT_EQ(Read<uint16_t>(grown).Data, ReferenceDisk(m16, 3, true).Data);
}

// An empty bitmap or a radius of 0 gives false.
TEST_F(MaskFilterTest, NothingToDoAnswersFalse) {
  TTesselBitmap empty;
  EXPECT_FALSE(Blur(empty, 3));
  EXPECT_FALSE(Shrink(empty, 3));
  EXPECT_FALSE(Grow(empty, 3));
  TTesselBitmap bitmap;
  Write(bitmap, TMask<uint8_t>{4, 4, std::vector<uint8_t>(16, 255)});
  EXPECT_FALSE(Blur(bitmap, 0));
  EXPECT_FALSE(Shrink(bitmap, 0));
  EXPECT_FALSE(Grow(bitmap, 0));
}

TEST_F(MaskFilterTest, ColourBitmapsAreRefused) {
  TTesselBitmap bitmap;
  bitmap.SetSize(4, 4, TTesselColorFormat::RGBA8);
  // The unary plus turns the captureless lambdas into function pointers, so the braced list has
  // one element type.
  for (auto op : {+[](TTesselBitmap& B) { Blur(B, 2); }, +[](TTesselBitmap& B) { Shrink(B, 2); },
                  +[](TTesselBitmap& B) { Grow(B, 2); }}) {
    try {
      op(bitmap);
      ADD_FAILURE() << "no exception";
    } catch (const ENotSupportedException& e) {
      EXPECT_STREQ(e.what(), "Format RGBA8 is not supported");
    }
  }
}

// Fixture on a 60 by 40 document whose selection mask the helpers read and compare.
class SelectionEdgeTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(60, 40);
  }
  TTesselSelection& Selection() { return *Doc->Data()->Selection(); }
  // Selects a rectangle at full value 32768.
  void Select(const TRect& Area) { Doc->Selection()->CreateMask(Area, 32768); }
  // The count of mask samples above 0, read as 8-bit samples, or 0 when there is no selection.
  int32_t SelectedCount() {
    if (!Doc->Selection()->IsPresent()) return 0;
    const TMask<uint8_t> m = Read<uint8_t>(*Selection().Mask());
    return int32_t(std::count_if(m.Data.begin(), m.Data.end(), [](uint8_t V) { return V != 0; }));
  }
  // Compares the selection's float location with an integer rectangle.
  void ExpectLocation(const TRect& R) {
    const TFloatRect& l = Selection().Location();
    EXPECT_EQ(l.Left, R.Left);
    EXPECT_EQ(l.Top, R.Top);
    EXPECT_EQ(l.Right, R.Right);
    EXPECT_EQ(l.Bottom, R.Bottom);
  }
};

// Every command answers false without a selection and does not create one.
TEST_F(SelectionEdgeTest, WithoutSelectionNothingHappens) {
  EXPECT_FALSE(TSelectionFeather(Doc.get()).Feather(5));
  EXPECT_FALSE(TSelectionContract(Doc.get()).Contract(5));
  EXPECT_FALSE(TSelectionExpand(Doc.get()).Expand(5));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

// In 8 bits the spill to the neighbours rounds to 0, so the location stays the single pixel and
// its value falls to 253.
TEST_F(SelectionEdgeTest, FeatherOfSinglePixelWithRadiusOne) {
  Select(TRect{10, 10, 11, 11});
  TSelectionFeather feather(Doc.get());
  std::vector<uint8_t> steps;
  feather.SetOnProgress([&](uint8_t P) { steps.push_back(P); });
  ASSERT_TRUE(feather.Feather(1));
  ExpectLocation(TRect{10, 10, 11, 11});
  EXPECT_EQ(PixelAt<uint8_t>(*Selection().Mask(), 0, 0), 253);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 100);
}

TEST_F(SelectionEdgeTest, FeatherInSixteenBitDocument) {
  Doc = NewDocument(60, 40, TTesselColorMode::RGB16);
  Select(TRect{10, 10, 11, 11});
  ASSERT_EQ(Selection().Mask()->ColorFormat(), TTesselColorFormat::Gray16);
  ASSERT_TRUE(TSelectionFeather(Doc.get()).Feather(1));
  // The wider scale keeps the one-sided spill (weight 1 at offset -1) above 0.
  ExpectLocation(TRect{10, 10, 12, 12});
  // Integer arithmetic runs from the left: the centre is 32768 x 255 / 256 = 32640, then 32512;
  // (1, 0) and (0, 1) both come to 127; and at (1, 1) the 128 left after the first pass times
  // weight 1, divided by 256, truncates to 0.
  EXPECT_EQ(PixelAt<uint16_t>(*Selection().Mask(), 0, 0), 32768 * 255 / 256 * 255 / 256);
  EXPECT_EQ(PixelAt<uint16_t>(*Selection().Mask(), 1, 0), 32768 * 255 / 256 / 256);
  EXPECT_EQ(PixelAt<uint16_t>(*Selection().Mask(), 0, 1), 32768 / 256 * 255 / 256);
  EXPECT_EQ(PixelAt<uint16_t>(*Selection().Mask(), 1, 1), 0);
}

TEST_F(SelectionEdgeTest, ContractAndExpandReportProgress) {
  Select(TRect{10, 10, 30, 30});
  TSelectionContract contract(Doc.get());
  std::vector<uint8_t> steps;
  contract.SetOnProgress([&](uint8_t P) { steps.push_back(P); });
  // Contract by a value of 2, which acts as radius 1.
  ASSERT_TRUE(contract.Contract(2));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  steps.clear();
  TSelectionExpand expand(Doc.get());
  expand.SetOnProgress([&](uint8_t P) { steps.push_back(P); });
  ASSERT_TRUE(expand.Expand(2));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 100);
  ExpectLocation(TRect{10, 10, 30, 30});  // contract by 1, then expand by 1
}

TEST_F(SelectionEdgeTest, FeatherKeepsTheInsideAndFadesOutside) {
  Select(TRect{5, 5, 55, 35});
  ASSERT_TRUE(TSelectionFeather(Doc.get()).Feather(10));
  // Margin 17, trimmed: the values reach 0 within n = 10 pixels of the edge.
  const TFloatRect& l = Selection().Location();
  EXPECT_GT(l.Left, 5 - 10);
  EXPECT_LT(l.Left, 5);
  TTesselBitmap& mask = *Selection().Mask();
  // ox and oy put the original corner (5, 5) into mask coordinates.
  const int32_t ox = int32_t(5 - l.Left), oy = int32_t(5 - l.Top);
  // Well inside, 20 and 10 pixels from the edge, the value stays full; the first selected column
  // is already below full, and the column just outside is above 0.
  EXPECT_EQ(PixelAt<uint8_t>(mask, ox + 20, oy + 15), 255);
  EXPECT_EQ(PixelAt<uint8_t>(mask, ox + 10, oy + 10), 255);
  EXPECT_LT(PixelAt<uint8_t>(mask, ox, oy + 15), 255);
  EXPECT_GT(PixelAt<uint8_t>(mask, ox - 1, oy + 15), 0);
  // The mask's corner lies beyond the feathered reach.
  EXPECT_EQ(PixelAt<uint8_t>(mask, 0, 0), 0);
}

// At small radii the margin is only a few pixels wide: the feathered edge must still
// fall to 0 before the margin's outermost ring, so that the mask edge repeated by the
// filter adds nothing, and every value must be what the blur gives with room to spare.
TEST_F(SelectionEdgeTest, FeatherAtSmallRadiiReachesZeroInsideTheMargin) {
  for (TTesselColorMode mode : {TTesselColorMode::RGB8, TTesselColorMode::RGB16})
    for (int32_t radius : {2, 3, 4}) {
      SCOPED_TRACE(std::to_string(radius) + (mode == TTesselColorMode::RGB8 ? " Gray8" : " Gray16"));
      Doc = NewDocument(80, 60, mode);
      const TRect selected{20, 15, 50, 40};
      Select(selected);
      ASSERT_TRUE(TSelectionFeather(Doc.get()).Feather(radius));
      // The blur of the same rectangle on a canvas with a margin far beyond its reach.
      const int32_t room = 40;
      // Blurs the same rectangle on a canvas with 40 pixels of room on each side and compares
      // every canvas sample; those outside the mask must be 0 there as well.
      auto compare = [&](auto Zero) {
        using TSample = decltype(Zero);
        const TSample full = sizeof(TSample) == 1 ? 255 : 32768;
        TMask<TSample> canvas{80 + 2 * room, 60 + 2 * room, std::vector<TSample>(size_t(160) * 140, 0)};
        for (int32_t y = selected.Top; y < selected.Bottom; ++y)
          for (int32_t x = selected.Left; x < selected.Right; ++x) canvas.Data[size_t(y + room) * canvas.W + x + room] = full;
        const TMask<TSample> reference = ReferenceBlur(canvas, float(radius));
        const TFloatRect& l = Selection().Location();
        const TMask<TSample> mask = Read<TSample>(*Selection().Mask());
        for (int32_t y = 0; y < canvas.H; ++y)
          for (int32_t x = 0; x < canvas.W; ++x) {
            // From canvas to mask coordinates: take off the room, then the mask's offset in the
            // document.
            const int32_t mx = x - room - int32_t(l.Left), my = y - room - int32_t(l.Top);
            const bool inside = mx >= 0 && my >= 0 && mx < mask.W && my < mask.H;
            ASSERT_EQ(inside ? mask.At(mx, my) : TSample(0), reference.At(x, y)) << "at " << x - room << "," << y - room;
          }
      };
      if (mode == TTesselColorMode::RGB8)
        compare(uint8_t(0));
      else
        compare(uint16_t(0));
    }
}

// Divide must equal n / divisor for every n below 2 to the 63, tested at, just below and just
// above multiples and at random values.
TEST(ExactDivisorTest, DividesLikeIntegerDivision) {
  std::mt19937_64 random(7);
  for (uint64_t divisor : {1ull, 2ull, 3ull, 255ull, 256ull, 382ull, 1021ull, 65535ull, 510255ull, 4294967311ull}) {
    const TExactDivisor d(divisor);
    for (int i = 0; i < 2000; ++i) {
      const uint64_t k = random() % (uint64_t(1) << 40);
      for (uint64_t n : {k * divisor, k * divisor - 1, k * divisor + 1, random() >> 1})
        if (n < (uint64_t(1) << 63)) {
          ASSERT_EQ(d.Divide(n), n / divisor) << n << " / " << divisor;
        }
    }
    ASSERT_EQ(d.Divide(0), 0u);
    ASSERT_EQ(d.Divide((uint64_t(1) << 63) - 1), ((uint64_t(1) << 63) - 1) / divisor);
  }
}

// The table pins the radius used for each contract or expand value, e.g. 4 gives 2 and 7 gives 4.
TEST(ModifySelectionRadiusTest, HalfOfTheValueAtLeastOne) {
  const int32_t values[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {10, 5}, {1000, 500}};
  for (const auto& v : values) EXPECT_EQ(ModifySelectionRadius(v[0]), v[1]) << v[0];
}

// The radius 2 disk reaches two columns and two rows from its centre, so the 10 by 10 square loses
// 2 on each side, leaving 6 by 6 = 36 pixels at 12..18.
TEST_F(SelectionEdgeTest, ContractErodesByTheDisk) {
  Select(TRect{10, 10, 20, 20});
  ASSERT_TRUE(TSelectionContract(Doc.get()).Contract(4));  // r = 2
  ExpectLocation(TRect{12, 12, 18, 18});
  EXPECT_EQ(SelectedCount(), 36);
}

// With radius 2 the 4-row mask loses 2 rows at the top and 2 at the bottom, leaving nothing, so
// the selection is removed.
TEST_F(SelectionEdgeTest, ContractOfThinSelectionRemovesIt) {
  Select(TRect{10, 10, 40, 14});
  ASSERT_TRUE(TSelectionContract(Doc.get()).Contract(5));  // r = 2, mask 4 rows high
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

// Values 4 and 5 both act as radius 2. The disk with heights 1, 2, 2, 2, 1 covers 21 pixels of the
// 5 by 5 box from (8, 8): its corner (0, 0) is outside, while (0, 1) lies in the height-1 column,
// which spans mask rows 1 to 3.
TEST_F(SelectionEdgeTest, ExpandOfSinglePixelGivesTheDisk) {
  for (int32_t value : {4, 5}) {
    Select(TRect{10, 10, 11, 11});
    ASSERT_TRUE(TSelectionExpand(Doc.get()).Expand(value));
    ExpectLocation(TRect{8, 8, 13, 13});
    EXPECT_EQ(SelectedCount(), 21) << value;
    EXPECT_EQ(PixelAt<uint8_t>(*Selection().Mask(), 0, 0), 0);
    EXPECT_EQ(PixelAt<uint8_t>(*Selection().Mask(), 0, 1), 255);
  }
}

}  // namespace
}  // namespace velvorin
