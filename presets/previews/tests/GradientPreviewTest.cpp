// Preview settings and the gradient previews: stored icons and rendered gradients
// over the transparency grid.
#include <gtest/gtest.h>

#include <cstring>

#include "presets/previews/GradientPreviewGenerator.h"
#include "services/Preferences.h"

namespace velvorin {
namespace {

// Keeps a gradient item in memory: GetData hands out a copy of Data, and GetPreview a copy of
// Icon, or an empty buffer when Icon has no data.
class TFakeGradientItem : public IGradientItem {
 public:
  TGUID Id() override { return {}; }
  std::string GetName() override { return "Fake"; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return true; }
  std::shared_ptr<TGradientData> GetData() override { return MakePresetData(TGradientData::Clone(Data)); }
  void SetData(const TGradientData& Value) override { Data = TGradientData::Clone(Value); }
  void SetType(TGradientType Value) override { Data.Typ = Value; }
  TPaintCoreBuffer GetPreview() override { return Icon.Data ? CopyPaintCoreBuffer(Icon) : TPaintCoreBuffer{}; }

  TGradientData Data = TGradientData::Default();
  TPaintCoreBuffer Icon;
};

TEST(PreviewSettingsTest, Constructors) {
  const TPreviewSettings d = TPreviewSettings::Default();
  // The defaults are a 22x22 size, an opaque black colour and an opaque light grey fill.
  EXPECT_EQ(d.Size, (TPreviewSize{22, 22}));
  EXPECT_EQ(d.Flags, (TPreviewFlags{TPreviewFlag::Icon, TPreviewFlag::Defaults}));
  // Icon and Defaults together give the flag bits 0x21.
  EXPECT_EQ(d.Flags.Bits, 0x21);
  EXPECT_EQ(d.Color, 0xFF000000u);
  EXPECT_EQ(d.Fill, 0xFFDBDBDBu);
  TPreviewSettings s = TPreviewSettings::Create({5, 6}, 0xFF112233u, 0xFF445566u, {TPreviewFlag::NoCache});
  // A float size is rounded to whole pixels (10.5 to 11, 7.4 to 7), and the colours are kept from
  // s.
  EXPECT_EQ(TPreviewSettings::CreateFrom(s, {10.5f, 7.4f}).Size, (TPreviewSize{11, 7}));
  EXPECT_EQ(TPreviewSettings::CreateFrom(s, {10.5f, 7.4f}).Color, 0xFF112233u);
  // SetDefaultColors restores the default colour and fill that Create replaced.
  s.SetDefaultColors();
  EXPECT_EQ(s.Color, 0xFF000000u);
  EXPECT_EQ(s.Fill, 0xFFDBDBDBu);
  // CreateSized takes the default fill.
  EXPECT_EQ(TPreviewSettings::CreateSized({3, 4}, {TPreviewFlag::Stroke}).Fill, 0xFFDBDBDBu);
}

TEST(PreviewSettingsTest, MaskBlend) {
  // A mask of 0 or 255 gives the ends exactly. In between, the weights are 256 minus M and M, over
  // 256: 100·192 + 200·64 = 32000, and 32000 / 256 = 125. Likewise 255·128 / 256 rounds down to
  // 127.
  EXPECT_EQ(PreviewMaskBlend(10, 200, 0), 10);
  EXPECT_EQ(PreviewMaskBlend(10, 200, 255), 200);
  EXPECT_EQ(PreviewMaskBlend(0, 255, 128), 127);  // 255 * 128 div 256
  EXPECT_EQ(PreviewMaskBlend(100, 200, 64), (100 * 192 + 200 * 64) / 256);
}

TEST(GradientPreviewTest, StoredIcon) {
  TGradientPreviewGenerator generator(std::make_shared<TPreferences>());
  TFakeGradientItem item;
  // Without a stored icon there is no icon preview.
  EXPECT_FALSE(generator.GetIconPreview(item, TPreviewSettings::Default()));
  item.Icon = CreateZeroPaintCoreBuffer(24, 24, TTesselColorFormat::RGB8);
  static_cast<uint8_t*>(item.Icon.Data)[0] = 1;
  static_cast<uint8_t*>(item.Icon.Data)[1] = 2;
  static_cast<uint8_t*>(item.Icon.Data)[2] = 3;
  // The first RGB8 pixel's bytes 1, 2, 3 keep their order in the surface, with alpha 255; the next
  // pixel, all zeros, becomes opaque black.
  const auto icon = generator.GetIconPreview(item, TPreviewSettings::Default());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width, 24);
  EXPECT_EQ((std::vector<uint8_t>(icon->Pixels.begin(), icon->Pixels.begin() + 8)),
            (std::vector<uint8_t>{1, 2, 3, 255, 0, 0, 0, 255}));
  // The item never frees its icon buffer, so the test frees each one itself.
  FreePaintCoreBuffer(item.Icon);
  item.Icon = CreateZeroPaintCoreBuffer(4, 4, TTesselColorFormat::Gray8);
  // Gray8 icons are not converted; GetIconPreview throws std::logic_error for them.
  EXPECT_THROW(generator.GetIconPreview(item, TPreviewSettings::Default()), std::logic_error);
  FreePaintCoreBuffer(item.Icon);
}

TEST(GradientPreviewTest, RenderedLeftToRight) {
  TGradientPreviewGenerator generator(std::make_shared<TPreferences>());
  const TPreviewSettings settings =
      TPreviewSettings::Create({24, 3}, 0xFFFF0000u, 0xFF0000FFu, {});  // red to blue
  const auto surface = generator.GetRenderedPreview(TGradientData::Default(), settings);
  ASSERT_TRUE(surface);
  ASSERT_EQ(surface->Width, 24);
  ASSERT_EQ(surface->Height, 3);
  const uint8_t* first = surface->Scanline(1);
  const uint8_t* last = surface->Scanline(1) + 23 * 4;
  // Surface bytes are blue, green, red, alpha, so {0, 0, 255, 255} is pure red: the default
  // gradient starts at Color on the left.
  EXPECT_EQ((std::vector<uint8_t>(first, first + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_GT(last[0], 240);
  EXPECT_LT(last[2], 15);
  // The blue byte never falls from left to right along the top row, so the gradient moves steadily
  // toward Fill.
  for (int x = 1; x < 24; ++x) EXPECT_GE(surface->Scanline(0)[x * 4], surface->Scanline(0)[(x - 1) * 4]);
  // A zero width gives no surface.
  EXPECT_FALSE(generator.GetRenderedPreview(TGradientData::Default(), TPreviewSettings::CreateSized({0, 5}, {})));
}

TEST(GradientPreviewTest, TransparentPartsShowTheGrid) {
  auto preferences = std::make_shared<TPreferences>();
  preferences->SetValue(TPreferencesEntry::TransparencyGridColor, std::string("Dark"));
  TGradientPreviewGenerator generator(preferences);
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Transparent);
  const auto surface = generator.GetRenderedPreview(data, TPreviewSettings::Create({16, 8}, 0xFF000000u, 0xFFFFFFFFu, {}));
  ASSERT_TRUE(surface);
  // At the start the colour is fully transparent: the grid's dark grey (0) shows.
  EXPECT_EQ((std::vector<uint8_t>(surface->Pixels.begin(), surface->Pixels.begin() + 4)),
            (std::vector<uint8_t>{0, 0, 0, 255}));
  // The top-left cell of the second column of cells is the lighter grey (102) blended toward white.
  const uint8_t* p = surface->Scanline(0) + 4 * 4;
  // The value is above 102, the cell's own grey, because part of the white gradient already covers
  // it; the pixel stays opaque.
  EXPECT_GT(p[0], 102);
  EXPECT_EQ(p[3], 255);
}

TEST(GradientPreviewTest, RenderedFromItem) {
  TGradientPreviewGenerator generator(std::make_shared<TPreferences>());
  TFakeGradientItem item;
  // This radial gradient has one segment, from 0 through 0.5 to 1, with green at both ends, so
  // every pixel should be the same green.
  item.Data = TGradientData::Create(TGradientType::Radial, 0, TGradientBlendMode::Custom);
  item.Data.AddSegment(0, 0.5f, 1, TGradientColor::Create(0, 1, 0, 1), TGradientColor::Create(0, 1, 0, 1),
                       TGradientSegmentStyle::Linear);
  // The item's data comes from GetData; the settings keep the default black and grey, yet the
  // result is the segment's green.
  const auto surface = generator.GetRenderedPreview(item, TPreviewSettings::CreateSized({4, 4}, {}));
  ASSERT_TRUE(surface);
  // Every pixel is opaque green in blue, green, red, alpha order.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ((std::vector<uint8_t>(surface->Scanline(y) + 4 * x, surface->Scanline(y) + 4 * x + 4)),
                (std::vector<uint8_t>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace velvorin
