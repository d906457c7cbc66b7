#include "pluginhost/dialogs/PluginImageList.h"

#include <QPixmap>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Styles.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {

namespace {
// The style colour monochrome glyphs are drawn in.
constexpr int GlyphStyleColor = 5;
constexpr int GlyphSize = 18;
}  // namespace

TPluginImageList::TPluginImageList() : FSVG(std::make_unique<TSvgImageList>()) {
  FSVG->SetSize(GlyphSize, GlyphSize);
  FSVG->SetAlwaysRender(true);
}

TPluginImageList::~TPluginImageList() = default;

int32_t TPluginImageList::Add(const QImage& Bitmap) {
  if (Bitmap.isNull() || Bitmap.width() == 0 || Bitmap.height() == 0) return -1;
  FBitmap.push_back(Bitmap.copy());
  return int32_t(FBitmap.size()) - 1;
}

int32_t TPluginImageList::Add(const QString& Svg) {
  if (Svg.trimmed().isEmpty()) return -1;
  FSVG->Add(QStringLiteral("PluginGlyph%1").arg(FSVG->Count()), Svg);
  return FSVG->Count() - 1;
}

QIcon TPluginImageList::BitmapIcon(int32_t Index) {
  if (Index < 0 || Index >= BitmapCount()) return {};
  return QIcon(QPixmap::fromImage(FBitmap[size_t(Index)]));
}

void TPluginImageList::Clear() {
  FBitmap.clear();
  // A fresh SVG list: its items cannot be removed one by one.
  auto fresh = std::make_unique<TSvgImageList>();
  fresh->SetSize(GlyphSize, GlyphSize);
  fresh->SetAlwaysRender(true);
  std::swap(FSVG, fresh);
}

// Without the program's shared resources (a test without them) the drawings keep
// their own colours.
void TPluginImageList::Prepare() {
  if (TSharedResources::Instance()) TSharedResources::PrepareImageList(*FSVG, GetStyleColor(GlyphStyleColor));
}

}  // namespace velvorin
