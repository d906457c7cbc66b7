// The docking theme: its palette from the style, the shade colour, the icon cache and
// the recolouring of black glyphs.
#include <gtest/gtest.h>

#include "platform/ui/MessageManager.h"
#include "platform/ui/tests/TestApplication.h"
#include "ui/base/StyleResources.h"
#include "ui/docking/ThemeManager.h"

namespace velvorin {
namespace {

using TRole = TFirePalette::TColorRole;
using TKind = TFireThemeManager::IconKind;

// LoadPalette(nullptr) must leave every checked role at its built-in value. The shade and the
// window background brush also have their own fixed defaults.
TEST(ThemeManagerTest, WithoutAStyleThePaletteHasItsDefaults) {
  testing::TestApplication();
  TFireThemeManager theme;
  theme.LoadPalette(nullptr);
  const TFirePalette& p = theme.Palette();
  EXPECT_EQ(p.GetColor(TRole::Base), 0xFFFFFFFFu);
  EXPECT_EQ(p.GetColor(TRole::AlternateBase), 0xFFD3D3D3u);
  EXPECT_EQ(p.GetColor(TRole::Text), 0xFFA9A9A9u);
  EXPECT_EQ(p.GetColor(TRole::Window), 0x00000000u);
  EXPECT_EQ(p.GetColor(TRole::WindowText), 0xFF808080u);
  EXPECT_EQ(p.GetColor(TRole::Highlight), 0xFF3399FFu);
  EXPECT_EQ(theme.ShadeColor(), 0xFFF5F5F5u);
  EXPECT_EQ(theme.GetWindowBackgroundBrush().color(), QColor(0xA9, 0xA9, 0xA9));
}

// The header texture is made when first asked for; one set before is kept, also
// through a reset of the brushes.
TEST(ThemeManagerTest, TheGridHeaderCarriesTheFaintNoiseOrTheBackgroundGiven) {
  testing::TestApplication();
  TFireThemeManager theme;
  // Asking for the header brush is what builds the texture. The brush is returned by reference, so
  // it stays owned by the theme.
  const QBrush& header = theme.GetGridHeaderBrush();
  EXPECT_EQ(header.style(), Qt::TexturePattern);
  EXPECT_EQ(header.textureImage().size(), QSize(800, 600));
  // Five percent of the 255 alpha range is 12.75, so an alpha of at most 13 is accepted for the
  // sampled pixel.
  EXPECT_LE(qAlpha(header.textureImage().pixel(10, 10)), 13) << "the noise at 5 %";

  TFireThemeManager other;
  QImage own(4, 4, QImage::Format_ARGB32);
  own.fill(Qt::red);
  // The image is given before the header brush is ever asked for. Clear() in between must not
  // throw it away.
  other.SetShadeBackground(own);
  other.Clear();
  // A 4 by 4 texture, not the generated 800 by 600 one, shows that the given background was kept.
  EXPECT_EQ(other.GetGridHeaderBrush().textureImage().size(), QSize(4, 4));
}

TEST(ThemeManagerTest, TheStyleGivesColoursAndTheShade) {
  testing::TestApplication();
  TStyleResource style;
  style.Name = "QDLTestStyle";
  // Each style element name feeds one palette role, as the checks below show: the tab text feeds
  // Midlight, the background fill feeds Window and the edit focus feeds Highlight.
  style.Elements = {{"tabitemstyle.text", 0xFFC8C8C8}, {"backgroundstyle.fill", 0xFF323232}, {"editstyle.focus", 0xFF0F64D2}};
  TFireThemeManager theme;
  theme.LoadPalette(&style);
  EXPECT_EQ(theme.ShadeColor(), 0xFFA0A0A0u);
  EXPECT_EQ(theme.Palette().GetColor(TRole::Midlight), 0xFFC8C8C8u);
  EXPECT_EQ(theme.Palette().GetWindow(), 0xFF323232u);
  EXPECT_EQ(theme.Palette().GetHighlight(), 0xFF0F64D2u);
  // A shade change leaves the palette alone.
  theme.SetShadeColor(0xFF102030);
  EXPECT_EQ(theme.ShadeColor(), 0xFF102030u);
  EXPECT_EQ(theme.Palette().GetColor(TRole::Midlight), 0xFFC8C8C8u);
}

TEST(ThemeManagerTest, IconsAreCachedUntilTheStyleChanges) {
  testing::TestApplication();
  TFireThemeManager theme;
  const QImage* first = &theme.GetIcon(TKind::TitleBarPinIcon, QSize(18, 18));
  EXPECT_EQ(first->size(), QSize(18, 18));
  // A second request with the same kind and size returns the very same cached image object, and
  // the cache count stays at 1.
  EXPECT_EQ(&theme.GetIcon(TKind::TitleBarPinIcon, QSize(18, 18)), first);
  EXPECT_EQ(theme.CachedIconCount(), 1);
  // Asked without a size, the sort indicator may come back null or empty; either is accepted.
  EXPECT_TRUE(theme.GetIcon(TKind::SortIndicatorASCIcon).isNull() || theme.GetIcon(TKind::SortIndicatorASCIcon).size().isEmpty());
  // The theme listens for style changes on the default message manager and empties its icon cache
  // when one arrives.
  TDefaultMessageManager::Instance().SendMessage(TStyleChangedMessage{TQDLFMXStyleType::Dark});
  EXPECT_EQ(theme.CachedIconCount(), 0);
  theme.SetShadeColor(0xFF00FF00);
  theme.GetIcon(TKind::TitleBarMenuIcon, QSize(9, 9));
  // The icon cached under the first shade must be dropped by the next shade change, so the count
  // falls back to 0.
  theme.SetShadeColor(0xFF0000FF);
  EXPECT_EQ(theme.CachedIconCount(), 0) << "a shade change clears the cache";
}

TEST(ThemeManagerTest, BlackGlyphsTakeTheShadeOnlyWhenAsked) {
  testing::TestApplication();
  // This returns the first fully opaque pixel in row order, or an invalid QColor if there is none.
  // It is named "darkest" but does not compare brightness.
  auto darkest = [](const QImage& Icon) {
    for (int y = 0; y < Icon.height(); ++y)
      for (int x = 0; x < Icon.width(); ++x)
        if (Icon.pixelColor(x, y).alpha() == 255) return Icon.pixelColor(x, y);
    return QColor();
  };
  TFireThemeManager shaded;
  shaded.SetShadeColor(0xFF20C040);
  EXPECT_EQ(darkest(shaded.GetIcon(TKind::TitleBarCloseIcon, QSize(18, 18))), QColor(0x20, 0xC0, 0x40));
  TFireThemeManager plain;
  plain.SetUseShadeColorForIcons(false);
  EXPECT_EQ(darkest(plain.GetIcon(TKind::TitleBarCloseIcon, QSize(18, 18))), QColor(0, 0, 0));
  QImage mixed(2, 1, QImage::Format_ARGB32);
  mixed.setPixel(0, 0, 0x80000000);
  mixed.setPixel(1, 0, 0xFF336699);
  // With the flag off, only black pixels take the new colour. The half-transparent black pixel
  // keeps its alpha of 0x80, and the coloured pixel is left as it was.
  ColorizeBitmap(mixed, 0xFFFFFFFF, false);
  EXPECT_EQ(mixed.pixel(0, 0), 0x80FFFFFFu) << "alpha stays";
  EXPECT_EQ(mixed.pixel(1, 0), 0xFF336699u) << "coloured pixels stay";
  // With the flag on, the non-black pixel is recoloured too.
  ColorizeBitmap(mixed, 0xFF000000, true);
  EXPECT_EQ(mixed.pixel(1, 0), 0xFF000000u);
  // Each colour channel is halved and alpha stays: 0xC8 (200) becomes 0x64 (100), 0x64 (100)
  // becomes 0x32 (50), and alpha stays 0x80.
  EXPECT_EQ(ScaleColor(0x80C8C864, 0.5), 0x80646432u);
  // An unknown resource name throws, while a known one loads at its stored size.
  EXPECT_THROW(CreateBitmapFromResource("no_such_png"), std::runtime_error);
  EXPECT_EQ(CreateBitmapFromResource("glass_background_rounded_png").size(), QSize(114, 36));
}

}  // namespace
}  // namespace velvorin
