/*
 * Switches the application's look and answers colour queries from fixed per-style tables.
 * SetStyleType records the type, loads the matching resource, installs a single Fusion base style
 * with that resource's palette and sheet, and broadcasts TStyleChangedMessage. A failed load is
 * logged. The tables ignore resources, so their colours follow the recorded type even when
 * applying fails.
 */
#include "ui/base/Styles.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <array>

#include "platform/ui/MessageManager.h"
#include "platform/ui/SystemAppearance.h"
#include "services/Log.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

namespace {

using TStyleRow = std::array<TAlphaColor, StyleColor::Count>;

constexpr TStyleRow DarkRow = {
    0xFF292929, 0xFF474747, 0xFF1F1F1F, 0xFF3E3E3E, 0xFF323232, 0xFFE1E1E1, 0xFF292929, 0xFF6C6C6C,
    0xFF242424, 0xFF656565, 0xFFCCCCCC, 0xFFCCCCCC, 0xFF6F6F6F, 0xFF6F6F6F, 0xFF343434, 0x803C6892,
    0xFF474747, 0xFF314960, 0xFF2B2B2B, 0xFF262626, 0xFF292929, 0xFF838383, 0xFF474747, 0xFF262626,
    0xFF0F64D2, 0xFFADADAD, 0xFF212121, 0xFF6C6C6C, 0xFF656565, 0xFF262626, 0xFF161616, 0xFF474747};

constexpr TStyleRow LightRow = {
    0xFFFCFCFC, 0xFFCCCCCC, 0xFFBFBFBF, 0xFFA8A8A8, 0xFFF0F0F0, 0xFF000000, 0xFFFAFAFA, 0xFFA9A9A9,
    0xFFB3B3B3, 0xFF888888, 0xFF6C6C6C, 0xFF6C6C6C, 0xFF535353, 0xFF535353, 0xFFFFFFFF, 0x8073A9F0,
    0xFFCCCCCC, 0xFFB7D2F6, 0xFFE8E8E8, 0xFFD9D9D9, 0xFFE3E3E3, 0xFF939393, 0xFFBDBDBD, 0xFFDBDBDB,
    0xFF1E76E3, 0xFF787878, 0xFFCCCCCC, 0xFFA9A9A9, 0xFF888888, 0xFFD1D1D1, 0xFF939393, 0xFFFFFFFF};

// An immediately run constexpr lambda fills every entry with opaque black. StyleRows gives this
// row to both LightDark and DarkLight.
constexpr TStyleRow BlackRow = [] {
  TStyleRow row{};
  for (auto& c : row) c = 0xFF000000;
  return row;
}();

// Rows in the order Dark, LightDark, DarkLight, Light.
constexpr std::array<const TStyleRow*, 4> StyleRows = {&DarkRow, &BlackRow, &BlackRow, &LightRow};

TQDLFMXStyleType GCurrentType = TQDLFMXStyleType::SystemDefault;
// The base style this program set; the application owns it.
QPointer<QStyle> GBaseStyle;

void ApplyStyleResource(const TStyleResource* Resource) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // This is set before the application check, so StyleElementColor follows the new resource even
  // when no QApplication exists.
  SetCurrentStyleResource(Resource);
  if (!app) return;
  // One base look whatever the desktop: the style data paints over it. Set once: with a
  // style sheet the application's style is a wrapper of another name, and each new
  // base style re-polishes every widget of the program.
  const QStyle* current = QApplication::style();
  // A new base style is made only when none survives, or when the current style is neither the
  // base nor its parent. On the first call GBaseStyle is null, so Fusion is created once.
  if (!GBaseStyle || (current != GBaseStyle && GBaseStyle->parent() != current)) {
    GBaseStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(GBaseStyle);
  }
  // A null resource restores the base style's own palette and drops the sheet.
  if (Resource) {
    QApplication::setPalette(Resource->Palette());
    app->setStyleSheet(Resource->StyleSheet());
  } else {
    QApplication::setPalette(QApplication::style()->standardPalette());
    app->setStyleSheet(QString());
  }
}

}  // namespace

TQDLFMXStyleType GetStyleType() { return GCurrentType; }

std::string GetStyleName(TQDLFMXStyleType Type) {
  return Type == TQDLFMXStyleType::SystemDefault ? std::string() : std::string(EnumName(Type));
}

std::string GetStyleName() { return GetStyleName(GCurrentType); }

void NotifyStyleChanged() {
  TDefaultMessageManager::Instance().SendMessage(TStyleChangedMessage{GCurrentType});
}

void SetStyleType(TQDLFMXStyleType Type) {
  // Re-selecting the current type neither re-applies nor notifies. GCurrentType is set before the
  // load so that GetStyleName builds the new name (Dark gives "QDLDarkStyle"), and it stays set
  // even if the load throws.
  if (Type == GCurrentType) return;
  GCurrentType = Type;
  try {
    const TStyleResource* resource = nullptr;
    if (Type != TQDLFMXStyleType::SystemDefault)
      resource = &TStyleResources::Instance().Load("QDL" + GetStyleName() + "Style");
    ApplyStyleResource(resource);
    NotifyStyleChanged();
  } catch (const std::exception& e) {
    // The previous look stays; colours already answer for the new type.
    TLog<TStyleResources>::Warning("Cannot apply style %s: %s", GetStyleName(), e.what());
  }
}

TAlphaColor GetStyleColorOf(TQDLFMXStyleType Type, int Index) {
  if (Type == TQDLFMXStyleType::SystemDefault || Index < 0 || Index >= StyleColor::Count) return 0xFF000000;
  // SystemDefault is 0, so Type - 1 maps Dark to row 0 through Light to row 3.
  return (*StyleRows[size_t(Type) - 1])[size_t(Index)];
}

TAlphaColor GetStyleColor(int Index) { return GetStyleColorOf(GCurrentType, Index); }

QColor GetStyleQColor(int Index) { return ToQColor(GetStyleColor(Index)); }

TColorScheme GetSystemColorScheme() {
  const auto kind = GetSystemThemeKind();
  if (kind && *kind == TSystemThemeKind::Dark) return TColorScheme::Dark;
  return TColorScheme::Light;
}

TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme Scheme) {
  switch (Scheme) {
    case TColorScheme::Light: return TQDLFMXStyleType::Light;
    case TColorScheme::Dark: return TQDLFMXStyleType::Dark;
    case TColorScheme::System: break;
  }
  return GetSystemColorScheme() == TColorScheme::Dark ? TQDLFMXStyleType::Dark : TQDLFMXStyleType::Light;
}

// GCurrentType starts at SystemDefault, so this call always differs from it and runs the full
// switch.
void InitializeFrameworkStyle() { SetStyleType(TQDLFMXStyleType::Dark); }

}  // namespace velvorin
