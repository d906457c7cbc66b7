// The persisted records: brush settings, pen samples, buffers, image stamps, presets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "paintcore/BrushSettings.h"
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/Preset.h"

namespace velvorin {
namespace {

// Copies the object's raw memory, padding included, so the comparison with DefaultBytes can only
// pass when sizeof(TPaintCoreBrushSettings) is exactly 98 and every byte matches.
std::vector<uint8_t> BytesOf(const TPaintCoreBrushSettings& S) {
  std::vector<uint8_t> b(sizeof(S));
  std::memcpy(b.data(), &S, sizeof(S));
  return b;
}

// The 98 default bytes as a brush library stores them.
const std::vector<uint8_t> DefaultBytes = {
    20, 0, 0, 1, 0,  0, 0, 0, 0, 100, 0, 50, 1, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 100, 0, 0, 1, 0, 0,
    0,  0, 0, 0, 0,  1, 0, 0, 0,   0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 100, 0, 1, 0, 100, 0, 0, 1,
    2,  0, 0, 0, 1, 184, 11, 50, 0, 0, 0, 0, 100, 50, 0, 0, 0, 1, 104, 1, 1, 0, 50, 0, 0, 50, 0, 0, 25, 0, 0, 0,
    0,  1};

// The size check guards the table itself, so a mistyped table fails on its own line instead of
// showing up as a layout mismatch.
TEST(BrushSettingsTest, DefaultsByteForByte) {
  ASSERT_EQ(DefaultBytes.size(), 98u);
  EXPECT_EQ(BytesOf(DefaultBrushSettings()), DefaultBytes);
}

// Each block is filled with 7s so that the loaded prefix differs from the defaults; only the bytes
// from length onward are checked, so a 41-byte block must leave bytes 41 to 97 at their default
// values.
TEST(BrushSettingsTest, ShortBlocksKeepTheDefaultsOfTheBytesTheyLack) {
  for (size_t length : {size_t(0), size_t(1), size_t(41), size_t(97)}) {
    std::vector<uint8_t> block(length, 7);
    const TPaintCoreBrushSettings s = LoadBrushSettings(block.data(), block.size());
    const std::vector<uint8_t> bytes = BytesOf(s);
    for (size_t i = length; i < 98; ++i) EXPECT_EQ(bytes[i], DefaultBytes[i]) << length << " byte " << i;
  }
  // A null pointer with length 0 is accepted as an empty block and yields the full defaults,
  // including multi-byte and enumeration fields such as Well_Dryout 3000 and Angle_Range 360.
  const TPaintCoreBrushSettings empty = LoadBrushSettings(nullptr, 0);
  EXPECT_EQ(empty.Jitter_ScaleWithSize, 1);
  EXPECT_EQ(empty.General_PickupUnderlaying, 1);
  EXPECT_EQ(int(empty.Well_Dryout), 3000);
  EXPECT_EQ(int(empty.Angle_Range), 360);
  EXPECT_EQ(int(empty.HairyBrush_BristleSize), 2);
  EXPECT_EQ(empty.Color_CloneMode, TPaintCoreCloneMode::RepeatEdgePixels);
  EXPECT_EQ(empty.Clone_Mode, TPaintCoreCloneMode::SourceAreaOnly);
}

// A hostile or damaged block never yields a size, spacing or dry-out of 0, nor an
// enumeration without a procedure.
TEST(BrushSettingsTest, LoadingSanitisesEveryRange) {
  // With all bytes 0, each range is raised to its floor: size, spacing, minimum spacing, ratio,
  // dry-out and opacity all become 1, while Water_Rate may stay 0.
  std::vector<uint8_t> zeros(98, 0);
  TPaintCoreBrushSettings s = LoadBrushSettings(zeros.data(), zeros.size());
  EXPECT_EQ(int(s.Size_Size), 1);
  EXPECT_EQ(s.Spacing_Spacing, 1);
  EXPECT_EQ(s.Spacing_MinSpacing, 1);
  EXPECT_EQ(s.Shape_Ratio, 1);
  EXPECT_EQ(int(s.Well_Dryout), 1);
  EXPECT_EQ(s.Opacity_Opacity, 1);
  EXPECT_EQ(s.Water_Rate, 0);  // defined: 25 watercolour layers
  // With all bytes 0xFF, each range is lowered to its ceiling, for example Size_Size 999,
  // Spacing_Spacing 250, Opacity_Opacity 100 and Angle_Angle 360.
  std::vector<uint8_t> ones(98, 0xFF);
  s = LoadBrushSettings(ones.data(), ones.size());
  EXPECT_EQ(int(s.Size_Size), 999);
  EXPECT_EQ(s.Spacing_Spacing, 250);
  EXPECT_EQ(s.Opacity_Opacity, 100);
  EXPECT_EQ(int(s.Angle_Angle), 360);
  // An enumeration byte outside its values becomes the field's default.
  EXPECT_EQ(s.Size_Controller, TPaintCoreInputController::Pressure);
  EXPECT_EQ(s.Angle_Controller, TPaintCoreInputController::None);
  EXPECT_EQ(s.Shape_Shape, TPaintCoreBrushShape::Circle);
  EXPECT_EQ(s.Stroke_Attribute, TPaintCoreStrokeAttribute::None);
  EXPECT_EQ(s.Impasto_DrawTo, TPaintCoreImpastoDrawTo::Color);
  EXPECT_EQ(s.General_AntiAlias, 1);
  EXPECT_EQ(s.General_Feature, 100);
  EXPECT_EQ(s.Water_Rate, 100);
  // Unlike the fields above, the brush type is not clamped: all-0xFF bytes read back as -1.
  EXPECT_EQ(int(s.General_BrushType), -1);  // unknown IDs are refused where they are looked up
}

// Each stored sample takes 24 bytes: 82 bytes give 3 whole samples and the trailing 10 bytes are
// dropped, while 23 bytes give none.
TEST(PaintInputTest, StoredSamplesAreWholeRecordsOnly) {
  std::vector<uint8_t> bytes(24 * 3 + 10, 0);
  EXPECT_EQ(PaintInputsFromBytes(bytes.data(), bytes.size()).size(), 3u);
  EXPECT_TRUE(PaintInputsFromBytes(bytes.data(), 23).empty());
  // CreatePaintInput converts to 16.16 fixed point: 3 becomes 3 << 16, -2 becomes -(2 << 16), 90
  // degrees becomes 90 << 16, and pressure 0.5 becomes 32768, half of 65536.
  const TPaintCorePaintInput p = CreatePaintInput(TPaintCorePaintSpacing::Ignore, 3, -2, 0.5f, 90.0f, 1.0f);
  EXPECT_EQ(p.XPosition, 3 << 16);
  EXPECT_EQ(p.YPosition, -(2 << 16));
  EXPECT_EQ(p.Pressure, 32768);
  EXPECT_EQ(p.Direction, 90 << 16);
}

// The extreme X is capped at 110, which is 100 plus 10, and the extreme Y at -10, so positions may
// lie up to the last argument outside the area; pressure 5 << 16 is capped at 65536 and Speed ends
// at 0.
TEST(PaintInputTest, ClampingBoundsPenValuesAndPositions) {
  TPaintCorePaintInput p = InitPaintInput(TPaintCorePaintSpacing::Default, INT32_MAX, INT32_MIN, 5 << 16, 0, -7);
  p = ClampPaintInput(p, 100, 50, 10);
  EXPECT_EQ(p.XPosition, 110 << 16);
  EXPECT_EQ(p.YPosition, -(10 << 16));
  EXPECT_EQ(p.Pressure, 65536);
  EXPECT_EQ(p.Speed, 0);
}

// The fraction is what lies right of the whole pixel: -1.25 is pixel -2 plus 0.75.
TEST(PaintPointTest, WholeAndFractionalParts) {
  // X is in pixels and is scaled by 65536 into the fixed-point input below.
  struct TCase {
    double X;
    int32_t Pos;
    float Frac;
  };
  // For -1.25 the fixed-point value is -81920, which rounds down to pixel -2 with 0.75 left over;
  // for -0.5 it is pixel -1 plus 0.5; for a whole 3 the fraction is 0.
  for (const TCase c : {TCase{10.75, 10, 0.75f}, TCase{-1.25, -2, 0.75f}, TCase{-0.5, -1, 0.5f}, TCase{3, 3, 0}}) {
    const TPaintCorePaintPoint p = PaintPointFromInput(
        InitPaintInput(TPaintCorePaintSpacing::Default, static_cast<int32_t>(c.X * 65536), 0, 0, 0, 0));
    EXPECT_EQ(p.XPos, c.Pos) << c.X;
    EXPECT_FLOAT_EQ(p.XFrac, c.Frac) << c.X;
  }
}

// Opposite directions fold together: 90 and 270 both give 90, 0 gives 180 and 180 gives 0, and
// 359.5 comes out as a whole 179.
TEST(PaintPointTest, FoldDirection) {
  struct TCase {
    double In, Out;
  };
  for (const TCase c : {TCase{0, 180}, TCase{90, 90}, TCase{180, 0}, TCase{270, 90}, TCase{359.5, 179}}) {
    TPaintCorePaintPoint p;
    p.Direction = static_cast<int32_t>(c.In * 65536);
    EXPECT_EQ(FoldDirection(p), static_cast<int32_t>(c.Out * 65536)) << c.In;
  }
}

// A default-constructed buffer counts as empty, and copying it gives null data rather than an
// allocation.
TEST(BufferTest, EmptinessCopiesAndOwnership) {
  TPaintCoreBuffer empty;
  EXPECT_TRUE(IsPaintCoreBufferEmpty(empty));
  const TPaintCoreBuffer copy = CopyPaintCoreBuffer(empty);
  EXPECT_EQ(copy.Data, nullptr);
  TPaintCoreBuffer b = CreateZeroPaintCoreBuffer(3, 2, TTesselColorFormat::RGBA16);
  // RGBA16 takes 8 bytes per pixel, so a 3 by 2 buffer holds 3 * 2 * 8 = 48 bytes.
  EXPECT_EQ(b.Bpp, 8);
  EXPECT_EQ(PaintCoreBufferSize(b), 48);
  TPaintCoreBuffer target = CreateZeroPaintCoreBuffer(1, 1, TTesselColorFormat::Gray8);
  SetPaintCoreBufferData(target, nullptr, 5, 5, TTesselColorFormat::Gray8);  // unusable: untouched
  EXPECT_EQ(target.Width, 1);
  // Assigning takes b's size but gives target its own data pointer, so target and b must each be
  // freed.
  AssignPaintCoreBuffer(target, b);
  EXPECT_EQ(target.Width, 3);
  EXPECT_NE(target.Data, b.Data);
  FreePaintCoreBuffer(target);
  FreePaintCoreBuffer(b);
  // Freeing resets b to the empty state, not just its memory.
  EXPECT_TRUE(IsPaintCoreBufferEmpty(b));
}

// Segments are numbered left to right, then row by row: a 100 by 50 stamp with 50 by 50 segments
// has 2, with segment 1 at (50, 0); in a 100 by 100 stamp, segment 2 starts the second row at (0,
// 50).
TEST(ImagestampTest, SegmentsLieRowByRowAndComeBackCentred) {
  TPaintCoreImagestamp wide = CreatePaintCoreImagestamp(100, 50, 50, 50, 0);
  EXPECT_EQ(wide.SegmentCount, 2);
  EXPECT_EQ(PaintCoreImagestampSegmentPosition(wide, 1), (TPoint{50, 0}));
  FreePaintCoreImagestamp(wide);
  TPaintCoreImagestamp square = CreatePaintCoreImagestamp(100, 100, 50, 50, 0);
  EXPECT_EQ(PaintCoreImagestampSegmentPosition(square, 2), (TPoint{0, 50}));
  FreePaintCoreImagestamp(square);

  // A 30 by 20 stamp holds a single segment.
  TPaintCoreImagestamp s = CreatePaintCoreImagestamp(30, 20, 30, 20, 1);
  ZeroPaintCoreImagestamp(s);
  uint8_t* p = s.Stamp.Row(0);
  p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 255;  // R, G, B, A
  s.Stamp.Row(0)[4 + 0] = 99;                   // a pixel of alpha 0 stays all zero
  // The segment comes back square, 30 by 30, with the 20 rows centred: (30 - 20) / 2 = 5 empty
  // rows above, so stamp row 0 appears as row 5. The channels come back in the order B, G, R, A.
  TPaintCoreBuffer segment = GetPaintCoreImagestampSegment(s, 0);
  ASSERT_EQ(segment.Width, 30);
  ASSERT_EQ(segment.Height, 30);
  const uint8_t* q = segment.Row(5);
  EXPECT_EQ(std::vector<uint8_t>(q, q + 8), (std::vector<uint8_t>{30, 20, 10, 255, 0, 0, 0, 0}));
  // Row 4 is padding above the stamp, so its alpha is 0.
  EXPECT_EQ(segment.Row(4)[3], 0);
  // Segment 1 lies beyond the single segment of this stamp, so it is empty.
  EXPECT_TRUE(IsPaintCoreBufferEmpty(GetPaintCoreImagestampSegment(s, 1)));
  // A count beyond the grid gives an empty segment, never pixels outside the stamp.
  s.SegmentCount = 5;
  EXPECT_TRUE(IsPaintCoreBufferEmpty(GetPaintCoreImagestampSegment(s, 3)));
  FreePaintCoreBuffer(segment);
  FreePaintCoreImagestamp(s);
}

// The factory runs only on the first Data() call; both calls return 10 while the counter shows a
// single run.
TEST(PresetTest, DataIsCreatedOnceOnFirstUse) {
  int calls = 0;
  TPaintCorePreset<int> preset([&] { return ++calls * 10; });
  EXPECT_FALSE(preset.IsDataCreated());
  EXPECT_TRUE(preset.IsDataAvailable());
  EXPECT_EQ(preset.Data(), 10);
  EXPECT_EQ(preset.Data(), 10);
  EXPECT_EQ(calls, 1);
  // Without a factory, Data() gives a value-initialised int, 0, and reports no data available.
  TPaintCorePreset<int> none;
  EXPECT_EQ(none.Data(), 0);
  EXPECT_FALSE(none.IsDataAvailable());
}

}  // namespace
}  // namespace velvorin
