// The per-pixel arithmetic: stroke blends, merges, mixes, impasto kernels, lock
// variants, mask readers and tables, as the telling values give them.
#include <gtest/gtest.h>

#include "paintcore/MergeKernels.h"
#include "paintcore/PaintData.h"
#include "paintcore/brushmethod/DefaultContrastTable.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {
namespace {

using A = TPaintCoreStrokeAttribute;

// One blend check: the attribute, the stroke value S, the destination D, the weight W and the
// value expected back.
struct TBlendCase {
  A Attribute;
  uint32_t S, D, W, Expected;
};

TEST(StrokeBlendTest, SixteenBitChannels) {
  // Worked rows: Multiply of 16384 by 16384 over 32768 gives 8192, Screen gives 16384 + 16384 -
  // 8192 = 24576, and Difference gives 5000 - 1000 = 4000. Average at half weight (16384) gives
  // 75, between the stroke 101 and the full average.
  const TBlendCase cases[] = {
      {A::Darken, 20000, 10000, 32768, 10000},  {A::Darken, 20000, 30000, 32768, 20000},
      {A::Multiply, 16384, 16384, 32768, 8192}, {A::Lighten, 10000, 20000, 32768, 20000},
      {A::Screen, 16384, 16384, 32768, 24576},  {A::Difference, 1000, 5000, 32768, 4000},
      {A::Exclusion, 32768, 32768, 32768, 0},   {A::ColorBurn, 0, 5000, 32768, 0},
      {A::ColorDodge, 32768, 5, 32768, 32768},  {A::Substractive, 20000, 20000, 32768, 7232},
      {A::Average, 101, 0, 16384, 75},          {A::Average, 100, 300, 32768, 200},
      {A::HardLight, 8192, 16384, 32768, 8192}, {A::Overlay, 8192, 16384, 32768, 8192},
      {A::SoftLight, 0, 0, 32768, 0},
  };
  for (const TBlendCase& c : cases)
    EXPECT_EQ(StrokeBlend16(c.Attribute, c.S, c.D, c.W), c.Expected) << int(c.Attribute);
  // Weight 0 lays down the plain stroke colour whatever the attribute.
  for (int a = 1; a < PaintCoreStrokeAttributeCount; ++a) EXPECT_EQ(StrokeBlend16(A(a), 12345, 999, 0), 12345) << a;
}

TEST(StrokeBlendTest, EightBitChannels) {
  // On the 8-bit scale 255 is full: Multiply of 255 and 128 gives 128, and Average of 100 and 200
  // gives 150.
  const TBlendCase cases[] = {
      {A::Darken, 200, 100, 255, 100}, {A::Multiply, 255, 128, 255, 128}, {A::ColorBurn, 0, 7, 255, 0},
      {A::ColorDodge, 255, 7, 255, 255}, {A::Substractive, 200, 100, 255, 44}, {A::Average, 100, 200, 255, 150},
  };
  for (const TBlendCase& c : cases)
    EXPECT_EQ(StrokeBlend8(c.Attribute, c.S, c.D, c.W), c.Expected) << int(c.Attribute);
  for (int a = 1; a < PaintCoreStrokeAttributeCount; ++a) EXPECT_EQ(StrokeBlend8(A(a), 77, 3, 0), 77) << a;
}

TEST(StrokeBlendTest, TransparentPixelsTakeThePlainStrokeColour) {
  // The merge and blend kernels are installed and bound before StrokeBlendKernel is looked up.
  InstallMergeKernels();
  InstallBlendKernels();
  BindBlendKernels(nullptr);
  for (int a = 1; a < PaintCoreStrokeAttributeCount; ++a) {
    const TColorRGB16 stroke{1000, 2000, 3000};
    // The colour fields run blue, green, red, so the expected blue 1000 and red 3000 come straight
    // from the stroke. The pixel's old 9000 and its zero alpha leave no trace, and alpha becomes
    // full.
    TColorRGBA16 pixel{9000, 9000, 9000, 0};
    StrokeBlendKernel(TTesselColorFormat::RGBA16, A(a))(&stroke, &pixel, 32768, nullptr);
    EXPECT_EQ(pixel.B, 1000) << a;
    EXPECT_EQ(pixel.R, 3000) << a;
    EXPECT_EQ(pixel.A, 32768) << a;
  }
}

TEST(MergeKernelsTest, SixteenBitSourcesIntoEightBitPixels) {
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  // The fields run blue, green, red, so this is full red.
  const TColorRGB16 red{0, 0, 32768};
  TColorRGBA8 clear{1, 2, 3, 0};
  // At half weight onto a transparent 8-bit pixel, the colour becomes pure red while the alpha
  // takes the weight, converted through Channel16To8Table.
  k.MergeRGB16ToRGBA8(&red, &clear, 16384, nullptr);
  EXPECT_EQ(clear.R, 255);
  EXPECT_EQ(clear.B, 0);
  EXPECT_EQ(clear.A, Channel16To8Table[16384]);
  TColorRGB8 grey{100, 100, 100};
  k.MergeRGB16ToRGB8(&red, &grey, 32768, nullptr);
  EXPECT_EQ(grey.R, 255);
  EXPECT_EQ(grey.G, 0);
  // A source with alpha 0 leaves the opaque pixel as it was.
  const TColorRGBA16 invisible{5, 5, 5, 0};
  TColorRGBA8 opaque{7, 7, 7, 255};
  k.MergeRGBA16ToRGBA8(&invisible, &opaque, 32768, nullptr);
  EXPECT_EQ(opaque.B, 7);
}

TEST(MergeKernelsTest, WeightedMixLeavesPixelsAloneAtZeroWeight) {
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  const TColorRGB16 s{32768, 0, 0};
  TColorRGBA16 opaque{10, 20, 30, 32768}, clear{10, 20, 30, 0};
  // At weight 0 neither pixel changes; at half weight the clear pixel takes the full source blue
  // and an alpha of 16384.
  k.MixRGB16ToRGBA16(&s, &opaque, 0, nullptr);
  k.MixRGB16ToRGBA16(&s, &clear, 0, nullptr);
  EXPECT_EQ(opaque.B, 10);
  EXPECT_EQ(opaque.A, 32768);
  EXPECT_EQ(clear.A, 0);
  k.MixRGB16ToRGBA16(&s, &clear, 16384, nullptr);
  EXPECT_EQ(clear.B, 32768);
  EXPECT_EQ(clear.A, 16384);
}

TEST(MergeKernelsTest, ImpastoCopiesNormalsOnlyAtFullWeight) {
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  // At full weight the source normals X and Y are copied but the depth M stays at 500; one step
  // less (32767) changes M.
  const TColorImp16 s{1000, 2000, 32768};
  TColorImp16 full{16384, 16384, 500};
  k.MergeImpasto16(&s, &full, 32768, nullptr);
  EXPECT_EQ(full.X, 1000);
  EXPECT_EQ(full.Y, 2000);
  EXPECT_EQ(full.M, 500);
  TColorImp16 part{16384, 16384, 500};
  k.MergeImpasto16(&s, &part, 32767, nullptr);
  EXPECT_NE(part.M, 500);
  const TColorImp8 s8{0, 255, 0};
  TColorImp8 untouched{128, 128, 9};
  k.MergeImpasto8(&s8, &untouched, 255, nullptr);  // a source of depth 0 changes nothing
  EXPECT_EQ(untouched.X, 128);
}

TEST(MergeKernelsTest, LockVariantsKeepTheAlphaExactly) {
  InstallBlendKernels();
  // Blend kernels are installed before a set is selected, and true selects the alpha-locked set.
  const TPaintCoreMergeKernels locked = SelectMergeKernels(true, A::None);
  const TColorRGB16 s{32768, 32768, 32768};
  TColorRGBA16 clear{1, 2, 3, 0}, faint{0, 0, 0, 1};
  // The locked merge leaves a fully transparent pixel untouched, while a pixel with alpha 1 takes
  // the full colour and keeps alpha 1.
  locked.MergeStrokeRGBA16(&s, &clear, 32768, nullptr);
  EXPECT_EQ(clear.B, 1);
  EXPECT_EQ(clear.A, 0);
  locked.MergeStrokeRGBA16(&s, &faint, 32768, nullptr);
  EXPECT_EQ(faint.B, 32768);
  EXPECT_EQ(faint.A, 1);
  TColorRGBA8 clear8{4, 4, 4, 0};
  locked.MergeStrokeRGBA8(&s, &clear8, 32768, nullptr);
  EXPECT_EQ(clear8.B, 4);
  const TPaintCoreMergeKernels free = SelectMergeKernels(false, A::None);
  // With the locked set the mix leaves alpha at 0; with the unlocked set the same call makes it
  // 32768.
  locked.MixRGB16ToRGBA16(&s, &clear, 32768, nullptr);
  EXPECT_EQ(clear.A, 0);
  free.MixRGB16ToRGBA16(&s, &clear, 32768, nullptr);
  EXPECT_EQ(clear.A, 32768);
}

// Two users select their own sets: a fill's locked set is not changed by a stroke
// that selects an unlocked one at the same moment.
TEST(MergeKernelsTest, EachStrokeOrFillOwnsItsSet) {
  const TPaintCoreMergeKernels fill = SelectMergeKernels(true, A::None);
  const TPaintCoreMergeKernels stroke = SelectMergeKernels(false, A::Multiply);
  // The two selections return sets by value, and here they hold different merge functions.
  EXPECT_NE(fill.MergeRGBA16ToRGBA16, stroke.MergeRGBA16ToRGBA16);
  const TColorRGBA16 s{32768, 32768, 32768, 32768};
  TColorRGBA16 clear{0, 0, 0, 0};
  // The locked set keeps the clear pixel transparent even under a full, opaque source.
  fill.MergeRGBA16ToRGBA16(&s, &clear, 32768, nullptr);
  EXPECT_EQ(clear.A, 0);
}

TEST(MaskValueTest, ReadersAndTheirSelection) {
  // Initialize picks the reader kind: Plain without a selection, Plain for mode None even with a
  // selection, and Selection8 for RGB8 with a selection.
  TPaintCoreBrushMaskValue reader = TPaintCoreBrushMaskValue::Create();
  reader.Initialize(TTesselColorMode::RGB16, false);
  EXPECT_EQ(reader.Kind, TPaintCoreMaskValueKind::Plain);
  reader.Initialize(TTesselColorMode::None, true);
  EXPECT_EQ(reader.Kind, TPaintCoreMaskValueKind::Plain);
  reader.Initialize(TTesselColorMode::RGB8, true);
  ASSERT_EQ(reader.Kind, TPaintCoreMaskValueKind::Selection8);
  const uint8_t selection[2] = {0, 255};
  const uint8_t* sp = selection;
  uint16_t mask[2] = {20000, 20000};
  uint16_t v = 0;
  // Each FGetProc call reads one selection byte and moves sp past it. A 0 byte gives false, and a
  // 255 byte gives true and copies the mask word into v.
  EXPECT_FALSE(reader.FGetProc(sp, &mask[0], v));
  EXPECT_EQ(mask[0], 0);  // the unselected pixel's mask Word is cleared
  EXPECT_EQ(sp, selection + 1);
  EXPECT_TRUE(reader.FGetProc(sp, &mask[1], v));
  EXPECT_EQ(v, 20000);
}

TEST(TablesTest, DivisionTable) {
  TPaintCoreDivisionTable table;
  // Update(16384) maps i to i * 32768 / 16384, capped at 32768: 8192 gives 16384, 16384 gives
  // 32768, and 32768 stays at the cap. Update(0) maps everything to 0.
  table.Update(16384);
  EXPECT_EQ(table[8192], 16384);
  EXPECT_EQ(table[16384], 32768);
  EXPECT_EQ(table[32768], 32768);
  table.Update(0);
  EXPECT_EQ(table[8192], 0);
}

TEST(TablesTest, ContrastCurves) {
  const auto& hard = HardContrastTable();
  // The hard curve is 0 up to 4615 and reaches 32768 from 11341.
  const std::pair<int, int> hardRows[] = {{0, 0}, {4615, 0}, {4616, 4}, {7978, 16386}, {8000, 16493},
                                           {11340, 32767}, {11341, 32768}, {32768, 32768}};
  for (const auto& [i, v] : hardRows) EXPECT_EQ(hard[i], v) << i;
  const auto& soft = DefaultContrastTable();
  // The soft curve shares the same lower edge, passes 16384 at the midpoint and is point-symmetric
  // about it: 8192 gives 4980 and 24576 gives 32768 - 4980 = 27788.
  const std::pair<int, int> softRows[] = {{4615, 0}, {4616, 1}, {8192, 4980}, {12288, 10682}, {16384, 16384},
                                           {20480, 22086}, {24576, 27788}, {28152, 32767}, {28153, 32768}};
  for (const auto& [i, v] : softRows) EXPECT_EQ(soft[i], v) << i;
  // Every 97th index is checked against that symmetry.
  for (int i = 0; i <= 32768; i += 97) EXPECT_EQ(soft[i] + soft[32768 - i], 32768) << i;
}

}  // namespace
}  // namespace velvorin
