#pragma once
// The docking controls' colours, brushes and icons, taken from the active style so
// that title bars, tab bars, splitters and panels follow the dark and light styles.
// Icons are rendered once per kind and size and served from a cache until the style
// (or the shade colour) changes.
#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <map>
#include <memory>
#include <string>

#include "ui/base/FireGraphics.h"

namespace velvorin {

struct TStyleResource;

// A bitmap of the program's own resources by name ("titlebar_close-18x18_png", ...);
// throws std::runtime_error for a name it does not know.
QImage CreateBitmapFromResource(const std::string& ResName);

class TFireThemeManager {
 public:
  enum class IconKind : uint8_t {
    QuickButtonIcon, FocusRowIndicatorIcon, FilterToolButtonIcon, FilterToolButtonBoldIcon,
    ColumnMenuToolButtonIcon, SortIndicatorASCIcon, SortIndicatorDESCIcon, SortIndicatorMenuASCIcon,
    SortIndicatorMenuDESCIcon, FrozenPinOnIcon, FrozenPinOffIcon, FrozenPlaceTopIcon, FrozenPlaceBottomIcon,
    DragDropBoxIcon, FocusRowEditIcon, FocusRowEditModifyIcon, FocusRowEditValidIcon, ZoomInIcon, ZoomOutIcon,
    NewRowIcon, TextButtonIcon, ClearButtonIcon, TitleBarCloseIcon, TitleBarPinIcon, TitleBarPinnedIcon,
    TitleBarMenuIcon, ChoiceButtonIcon, SettingsButtonIcon, SelectButtonIcon, FieldChooserIcon, GroupByBoxIcon,
    GroupByColumnIcon, AlignLeftIcon, AlignCenterIcon, AlignRightIcon, FixedLeftIcon, FixedRightIcon,
    TitleBarMenuIconPath, TitleBarCloseIconPath
  };

  TFireThemeManager();
  virtual ~TFireThemeManager();
  TFireThemeManager(const TFireThemeManager&) = delete;
  TFireThemeManager& operator=(const TFireThemeManager&) = delete;

  const TFirePalette& Palette() const { return FPalette; }
  const TFirePalette* ShadePalette() const { return &FShadePalette; }
  virtual void SetShadePalette(const TFirePalette& Palette);
  TAlphaColor ShadeColor() const;
  void SetShadeColor(TAlphaColor Color);
  bool UseShadeColorForIcons() const { return FUseShadeColorForIcons; }
  void SetUseShadeColorForIcons(bool Value) { FUseShadeColorForIcons = Value; }
  virtual void SetShadeBackground(const QImage& Background);

  // Recreates the four brushes with their defaults.
  void Clear();
  // Colours and brushes from Style (the current style's resource); defaults for null.
  void LoadPalette(const TStyleResource* Style);
  const QBrush& GetWindowBackgroundBrush() const { return FWindowBackgroundBrush; }
  virtual const QBrush& GetGridBackgroundBrush() const { return FGridBackgroundBrush; }
  virtual const QBrush& GetGridLineBrush() const { return FGridLineBrush; }
  virtual const QBrush& GetGridHeaderBrush() const;
  const QImage& SelectedDecorBitmap() const { return FSelectedDecorBitmap; }
  const QImage& SelectedDecorOverBitmap() const { return FSelectedDecorOverBitmap; }
  const QImage& ButtonGlassTexture() const { return FButtonGlassTexture; }

  // The vector glyph of TitleBarMenuIconPath or TitleBarCloseIconPath; empty otherwise.
  static QPainterPath CreatePath(IconKind Kind);
  // The icon of Kind at Size ((0, 0): its own size), cached until the next ClearCache.
  const QImage& GetIcon(IconKind Kind, QSize Size = QSize(0, 0));
  void ClearCache();
  int CachedIconCount() const;

 protected:
  virtual QImage LoadIconResource(IconKind Kind);
  virtual QImage CreateIcon(IconKind Kind, QSize Size);

 private:
  TFirePalette FPalette;
  TFirePalette FShadePalette;
  bool FUseShadeColorForIcons = true;
  // Made on first use by GetGridHeaderBrush, unless set before.
  mutable QImage FShadeBackground;
  mutable bool FGridHeaderTextured = false;
  QBrush FWindowBackgroundBrush;
  QBrush FGridBackgroundBrush;
  QBrush FGridLineBrush;
  mutable QBrush FGridHeaderBrush;
  std::map<IconKind, std::map<std::pair<int, int>, QImage>> FIconCache;
  QImage FSelectedDecorBitmap;
  QImage FSelectedDecorOverBitmap;
  QImage FButtonGlassTexture;
  int FMessageId = 0;
};

// The docking manager's theme: the same, with icons in their own colours.
class TFireDockThemeManager : public TFireThemeManager {
 public:
  using TFireThemeManager::TFireThemeManager;
};

// Pixels whose colour channels are all 0 (or every pixel, with Force) take Color's
// colour; alpha stays.
void ColorizeBitmap(QImage& Bitmap, TAlphaColor Color, bool Force);
TAlphaColor ScaleColor(TAlphaColor Color, qreal Factor);
QImage ResizeBitmap(const QImage& Bitmap, QSize Size);
QImage RenderPathIcon(const QPainterPath& Path, QSize Size, TAlphaColor Background);

}  // namespace velvorin
