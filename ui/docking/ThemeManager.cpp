/*
 * Supplies the docking UI's palettes, brushes and icons. Resources are looked up by name: listed
 * vector icons are rendered from SVG files at the size asked, a few textures and decorations are
 * drawn in code, and any other name throws. LoadPalette builds the main palette and a shade
 * palette from a style resource's elements and resets the window and grid brushes. Icons are
 * cached per kind and size, may be recoloured with the shade colour, and the cache is emptied
 * whenever the shade palette changes or a style-changed message arrives.
 */
#include "ui/docking/ThemeManager.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <stdexcept>

#include "platform/Format.h"
#include "platform/ui/MessageManager.h"
#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {

using TRole = TFirePalette::TColorRole;

// Used as the shade palette's Midlight colour at construction, and by LoadPalette when the style
// has no tab item text colour.
constexpr TAlphaColor DefaultShadeColor = 0xFFF5F5F5;

// The vector icons of the program (black on transparent), drawn at the size asked.
struct TVectorResource {
  const char* Name;
  const char* File;
};
// Searched in order by ResourceAtSize; a name not listed here falls through to GeneratedResource.
constexpr TVectorResource VectorResources[] = {
    {"titlebar_close-18x18_png", ":/docking/titlebar_close-18x18.svg"},
    {"titlebar_pin-18x18_png", ":/docking/titlebar_pin-18x18.svg"},
    {"titlebar_pinned-18x18_png", ":/docking/titlebar_pinned-18x18.svg"},
    {"indicator_arrowdown-18x18_png", ":/docking/indicator_arrowdown-18x18.svg"},
};

// The image is cleared to transparent first so areas the drawing leaves empty stay see-through.
// The drawing is stretched over the whole of Size, and a file that cannot be parsed throws rather
// than yielding an empty image.
QImage RenderSvg(const char* File, QSize Size) {
  QSvgRenderer renderer{QString::fromLatin1(File)};
  if (!renderer.isValid()) throw std::runtime_error(Format("Resource %s cannot be read", File));
  QImage image(Size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, Size.width(), Size.height()));
  return image;
}

// A faint, fixed noise texture (the same pixels on every run).
QImage MakeNoise(QSize Size) {
  QImage image(Size, QImage::Format_ARGB32);
  uint32_t state = 0x9E3779B9u;
  for (int y = 0; y < Size.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < Size.width(); ++x) {
      // Each pixel advances a xorshift state with shifts 13, 17 and 5. Because the seed is nonzero
      // the state never becomes zero, so the pattern never goes flat.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const uint32_t v = state & 0xFF;
      // The same byte in red, green and blue gives an opaque grey; FadedNoise lowers its opacity
      // later.
      row[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
  }
  return image;
}

// A small rounded decoration in one colour with a lighter rim.
QImage MakeDecoration(QSize Size, QColor Fill, QColor Rim) {
  QImage image(Size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Rim, 1));
  painter.setBrush(Fill);
  // The half-pixel inset and the one-pixel-smaller size put the one-pixel rim on pixel centres, so
  // it is not clipped at the image edges.
  painter.drawRoundedRect(QRectF(0.5, 0.5, Size.width() - 1, Size.height() - 1), 3, 3);
  return image;
}

// These sizes are fixed and ignore any size asked for; an unmatched name yields a null image,
// which ResourceAtSize turns into an exception.
QImage GeneratedResource(const std::string& Name) {
  if (Name == "acrylic_noise_png") return MakeNoise(QSize(800, 600));
  if (Name == "selected_background_png") return MakeDecoration(QSize(30, 30), QColor(0xCC, 0xE4, 0xF7), QColor(0x99, 0xD1, 0xFF));
  if (Name == "selected_background_over_png")
    return MakeDecoration(QSize(30, 30), QColor(0xE5, 0xF3, 0xFF), QColor(0xCC, 0xE8, 0xFF));
  if (Name == "glass_background_rounded_png")
    return MakeDecoration(QSize(114, 36), QColor(255, 255, 255, 40), QColor(255, 255, 255, 90));
  return QImage();
}

// An empty Size, such as the default QSize() passed by CreateBitmapFromResource, renders vector
// icons at 18×18.
QImage ResourceAtSize(const std::string& Name, QSize Size) {
  for (const TVectorResource& r : VectorResources)
    if (Name == r.Name) return RenderSvg(r.File, Size.isEmpty() ? QSize(18, 18) : Size);
  QImage image = GeneratedResource(Name);
  if (image.isNull()) throw std::runtime_error(Format("Resource %s not found", Name));
  return image;
}

// Only the four bitmap icon kinds have names; the path kinds and every other kind map to null.
const char* IconResourceName(TFireThemeManager::IconKind Kind) {
  using K = TFireThemeManager::IconKind;
  switch (Kind) {
    case K::TitleBarCloseIcon: return "titlebar_close-18x18_png";
    case K::TitleBarPinIcon: return "titlebar_pin-18x18_png";
    case K::TitleBarPinnedIcon: return "titlebar_pinned-18x18_png";
    case K::TitleBarMenuIcon: return "indicator_arrowdown-18x18_png";
    default: return nullptr;
  }
}

}  // namespace

// Always uses the natural size, so vector icons come out at 18×18.
QImage CreateBitmapFromResource(const std::string& ResName) { return ResourceAtSize(ResName, QSize()); }

namespace {
// The acrylic noise at 5 % over transparency, made once for every theme.
const QImage& FadedNoise() {
  // Built once, on first use, and shared by every theme manager; C++ runs this initialiser only
  // once even if several threads reach it.
  static const QImage faded = [] {
    const QImage noise = CreateBitmapFromResource("acrylic_noise_png");
    QImage image(noise.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The opaque grey speckle becomes 5 % opaque over a transparent background.
    painter.setOpacity(0.05);
    painter.drawImage(0, 0, noise);
    return image;
  }();
  return faded;
}
}  // namespace

// The shade palette starts as a copy of the main palette with only Midlight replaced.
TFireThemeManager::TFireThemeManager() {
  FPalette = TFirePalette::Create();
  FShadePalette = FPalette;
  FShadePalette.SetColor(TRole::Midlight, DefaultShadeColor);
  FSelectedDecorBitmap = CreateBitmapFromResource("selected_background_png");
  FSelectedDecorOverBitmap = CreateBitmapFromResource("selected_background_over_png");
  FButtonGlassTexture = CreateBitmapFromResource("glass_background_rounded_png");
  Clear();
  // Icons depend on style colours, so any style change drops every cached icon and they are
  // rebuilt on demand.
  FMessageId = TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>(
      [this](const TStyleChangedMessage&) { ClearCache(); });
}

TFireThemeManager::~TFireThemeManager() {
  // Unsubscribing first ensures the handler, which captures this, cannot run on a manager being
  // destroyed.
  TDefaultMessageManager::Instance().Unsubscribe(FMessageId);
  ClearCache();
}

// Resets only the brushes to fixed greys; palettes and the icon cache are left alone. Clearing the
// textured flag makes the next GetGridHeaderBrush apply a texture again.
void TFireThemeManager::Clear() {
  FWindowBackgroundBrush = QBrush(ToQColor(0xFFA9A9A9));
  FGridBackgroundBrush = QBrush(ToQColor(0xFFFFFFFF));
  FGridLineBrush = QBrush(ToQColor(0xFFD3D3D3));
  FGridHeaderBrush = QBrush(ToQColor(0xFF808080));
  FGridHeaderTextured = false;
}

const QBrush& TFireThemeManager::GetGridHeaderBrush() const {
  // The faint noise texture is made when a header is first painted, not with every
  // dock area at start-up.
  if (!FGridHeaderTextured) {
    // A background set through SetShadeBackground is kept; the shared noise is used only when none
    // has been set.
    if (FShadeBackground.isNull()) FShadeBackground = FadedNoise();
    FGridHeaderBrush.setTextureImage(FShadeBackground);
    FGridHeaderTextured = true;
  }
  return FGridHeaderBrush;
}

// The cache is cleared because GetIcon may colour icons with the shade colour.
void TFireThemeManager::SetShadePalette(const TFirePalette& Palette) {
  ClearCache();
  FShadePalette = Palette;
}

TAlphaColor TFireThemeManager::ShadeColor() const { return FShadePalette.GetColor(TRole::Midlight); }

// Goes through SetShadePalette so cached icons are dropped.
void TFireThemeManager::SetShadeColor(TAlphaColor Color) {
  TFirePalette palette = FShadePalette;
  palette.SetColor(TRole::Midlight, Color);
  SetShadePalette(palette);
}

// Applies the texture at once and sets the flag, so the lazy path in GetGridHeaderBrush will not
// replace it.
void TFireThemeManager::SetShadeBackground(const QImage& Background) {
  FShadeBackground = Background;
  FGridHeaderBrush.setTextureImage(FShadeBackground);
  FGridHeaderTextured = true;
}

// Starts from fixed defaults; each style element that is present overrides the roles it feeds.
void TFireThemeManager::LoadPalette(const TStyleResource* Style) {
  Clear();
  TFirePalette palette = TFirePalette::Create();
  TAlphaColor shade = DefaultShadeColor;
  palette.SetColor(TRole::Base, 0xFFFFFFFF);
  palette.SetColor(TRole::AlternateBase, 0xFFD3D3D3);
  palette.SetColor(TRole::Text, 0xFFA9A9A9);
  palette.SetColor(TRole::ButtonText, 0xFFA9A9A9);
  palette.SetColor(TRole::BrightText, 0xFF000000);
  palette.SetColor(TRole::Window, 0x00000000);
  palette.SetColor(TRole::WindowText, 0xFF808080);
  palette.SetColor(TRole::Light, 0xFF000000);
  palette.SetColor(TRole::Shadow, 0xFF000000);
  if (Style) {
    // The style file's elements stand in for the style objects the roles come from.
    auto take = [&](const char* Element, auto Apply) {
      if (Style->Has(Element)) Apply(Style->Color(Element));
    };
    take("backgroundstyle.fill", [&](TAlphaColor C) {
      FWindowBackgroundBrush = QBrush(ToQColor(C));
      palette.SetColor(TRole::Window, C);
    });
    take("editstyle.fill", [&](TAlphaColor C) {
      FGridBackgroundBrush = QBrush(ToQColor(C));
      palette.SetColor(TRole::Base, C);
    });
    take("panelstyle.stroke", [&](TAlphaColor C) { FGridLineBrush = QBrush(ToQColor(C)); });
    take("labelstyle.text", [&](TAlphaColor C) {
      palette.SetColor(TRole::ButtonText, C);
      palette.SetColor(TRole::Light, C);
      palette.SetColor(TRole::Text, C);
      palette.SetColor(TRole::BrightText, C);
    });
    take("tabitemstyle.text", [&](TAlphaColor C) {
      palette.SetColor(TRole::Midlight, C);
      // Each colour channel is scaled to 80 %, e.g. 0xFF6496C8 (100, 150, 200) gives 0xFF5078A0
      // (80, 120, 160).
      shade = ScaleColor(C, 0.8);
    });
    take("tabitemstyle.fill", [&](TAlphaColor C) { palette.SetColor(TRole::Button, C); });
    take("panelstyle.fill", [&](TAlphaColor C) { palette.SetColor(TRole::AlternateBase, C); });
    take("editstyle.stroke", [&](TAlphaColor C) { palette.SetColor(TRole::Shadow, C); });
    take("editstyle.focus", [&](TAlphaColor C) { palette.SetColor(TRole::Highlight, C); });
    take("buttonstyle.fill", [&](TAlphaColor C) { palette.SetColor(TRole::Dark, C); });
  }
  FPalette = palette;
  // The shade palette becomes a copy of the new palette whose Midlight is then replaced by shade.
  // Each of the two calls clears the icon cache.
  SetShadePalette(palette);
  SetShadeColor(shade);
}

QPainterPath TFireThemeManager::CreatePath(IconKind Kind) {
  QPainterPath path;
  // Coordinates are in a free frame, because RenderPathIcon stretches the bounding box to the icon
  // size. The menu bars span 40×30 units, the cross 110×115 units, and other kinds give an empty
  // path.
  if (Kind == IconKind::TitleBarMenuIconPath) {
    // Three bars with round ends.
    for (qreal y : {9.0, 22.0, 35.0}) path.addRoundedRect(QRectF(4, y, 40, 4), 2, 2);
  } else if (Kind == IconKind::TitleBarCloseIconPath) {
    // A diagonal cross.
    path.moveTo(-5, 15);
    path.lineTo(15, -5);
    path.lineTo(50, 30);
    path.lineTo(85, -5);
    path.lineTo(105, 15);
    path.lineTo(70, 50);
    path.lineTo(105, 90);
    path.lineTo(85, 110);
    path.lineTo(50, 75);
    path.lineTo(15, 110);
    path.lineTo(-5, 90);
    path.lineTo(30, 55);
    path.closeSubpath();
  }
  return path;
}

QImage TFireThemeManager::LoadIconResource(IconKind Kind) {
  const char* name = IconResourceName(Kind);
  return name ? CreateBitmapFromResource(name) : QImage();
}

// The two path kinds are filled over a background taken from a style colour. Named kinds are
// rendered directly at Size.
QImage TFireThemeManager::CreateIcon(IconKind Kind, QSize Size) {
  if (Kind == IconKind::TitleBarMenuIconPath) return RenderPathIcon(CreatePath(Kind), Size, GetStyleColor(0));
  if (Kind == IconKind::TitleBarCloseIconPath) return RenderPathIcon(CreatePath(Kind), Size, GetStyleColor(23));
  // The icons are vector drawings, drawn at the size asked rather than scaled.
  if (const char* name = IconResourceName(Kind)) return ResourceAtSize(name, Size);
  return LoadIconResource(Kind);
}

// The reference returned into the cache stays usable only until the cache is cleared.
const QImage& TFireThemeManager::GetIcon(IconKind Kind, QSize Size) {
  auto& bySize = FIconCache[Kind];
  const auto key = std::make_pair(Size.width(), Size.height());
  if (auto it = bySize.find(key); it != bySize.end()) return it->second;
  QImage source = CreateIcon(Kind, Size);
  // A null result becomes a 0×0 image, so the colouring and sizing steps always get a real image.
  if (source.isNull()) source = QImage(QSize(0, 0), QImage::Format_ARGB32);
  // With Force false, only pure black visible pixels are recoloured, so black-on-transparent icons
  // take on the shade colour.
  if (FUseShadeColorForIcons) ColorizeBitmap(source, ShadeColor(), false);
  // A size of 0×0, or an image already at the size asked, is copied rather than scaled. A vector
  // icon asked at 24×24 is rendered at 24×24, so it is copied, not resampled.
  QImage result = Size == QSize(0, 0) || source.size() == Size ? source.copy() : ResizeBitmap(source, Size);
  return bySize.emplace(key, std::move(result)).first->second;
}

void TFireThemeManager::ClearCache() { FIconCache.clear(); }

int TFireThemeManager::CachedIconCount() const {
  int count = 0;
  for (const auto& [kind, bySize] : FIconCache) count += int(bySize.size());
  return count;
}

// Each pixel keeps its own alpha and only its RGB is replaced; the alpha of Color is ignored.
// Fully transparent pixels are skipped, and converting to ARGB32 first makes the 32-bit row access
// valid.
void ColorizeBitmap(QImage& Bitmap, TAlphaColor Color, bool Force) {
  if (Bitmap.isNull()) return;
  if (Bitmap.format() != QImage::Format_ARGB32) Bitmap = Bitmap.convertToFormat(QImage::Format_ARGB32);
  const uint32_t rgb = Color & 0x00FFFFFF;
  for (int y = 0; y < Bitmap.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(Bitmap.scanLine(y));
    for (int x = 0; x < Bitmap.width(); ++x) {
      const uint32_t p = row[x];
      if ((p >> 24) == 0) continue;
      if (Force || (p & 0x00FFFFFF) == 0) row[x] = (p & 0xFF000000) | rgb;
    }
  }
}

TAlphaColor ScaleColor(TAlphaColor Color, qreal Factor) {
  // Each channel is multiplied and rounded, and alpha is kept, e.g. 0x7F with a factor of 0.8
  // gives lround(101.6) = 102.
  auto channel = [&](int Shift) { return uint32_t(std::lround(((Color >> Shift) & 0xFF) * Factor)) & 0xFF; };
  return (Color & 0xFF000000) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Stretches to Size regardless of aspect ratio, with smooth sampling.
QImage ResizeBitmap(const QImage& Bitmap, QSize Size) {
  QImage result(Size, QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(0, 0, Size.width(), Size.height()), Bitmap);
  return result;
}

// An empty Size gives a 0×0 image. A path with an empty bounding box gives just the filled
// background.
QImage RenderPathIcon(const QPainterPath& Path, QSize Size, TAlphaColor Background) {
  if (Size.isEmpty()) return QImage(QSize(0, 0), QImage::Format_ARGB32);
  QImage result(Size, QImage::Format_ARGB32);
  result.fill(ToQColor(Background));
  const QRectF bounds = Path.boundingRect();
  if (bounds.isEmpty()) return result;
  QTransform fit;
  // The two axes are scaled separately, so the bounding box exactly fills Size. Qt applies the
  // later translate to points first, moving the box's corner to the origin before scaling; the
  // cross at 18×18 scales by 18/110 across and 18/115 down.
  fit.scale(Size.width() / bounds.width(), Size.height() / bounds.height());
  fit.translate(-bounds.left(), -bounds.top());
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  // The shape is filled in the foreground style colour with no outline.
  painter.setBrush(ToQColor(GetStyleColor(StyleColor::Foreground)));
  painter.drawPath(fit.map(Path));
  return result;
}

}  // namespace velvorin
