/*
 * Holds the items, the size and the outer SVG, and turns them into pixmaps and icons. RenderedSvg
 * wraps an item in the outer SVG when a style is set. Pixmap renders that text into a cache keyed
 * by index, size and scale, and the icons call Pixmap each time they paint. Every setter goes
 * through NotifyChanged, which clears the cache and emits Changed; between BeginUpdate and
 * EndUpdate it only marks the change until the outermost EndUpdate.
 */
#include "platform/ui/SvgImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace velvorin {

TSvgImageList::TSvgImageList(QObject* Parent) : QObject(Parent) {}

void TSvgImageList::Add(const QString& Name, const QString& SvgText) {
  FItems.push_back({Name, SvgText});
  NotifyChanged();
}

void TSvgImageList::SetSvgText(int Index, const QString& SvgText) {
  // at throws std::out_of_range for a bad index before anything is changed or announced.
  FItems.at(size_t(Index)).SVGText = SvgText;
  NotifyChanged();
}

int TSvgImageList::IndexOf(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].SVGName.compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TSvgImageList::SetSize(int Width, int Height) {
  FWidth = Width;
  FHeight = Height;
  NotifyChanged();
}

void TSvgImageList::AddStyle(const QString& Name) {
  FHasStyle = true;
  FStyleName = Name;
  NotifyChanged();
}

void TSvgImageList::SetOuterSvg(const QString& OuterSvg) {
  FOuterSvg = OuterSvg;
  NotifyChanged();
}

void TSvgImageList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing; only the call that brings the count
  // to zero sends a pending change.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FPendingChange) {
    FPendingChange = false;
    FCache.clear();
    emit Changed();
  }
}

void TSvgImageList::ClearCache() {
  FCache.clear();
  NotifyChanged();
}

void TSvgImageList::NotifyChanged() {
  if (FUpdateCount > 0) {
    FPendingChange = true;
    return;
  }
  FCache.clear();
  emit Changed();
}

QString WrapSvg(const QString& Outer, const QString& Item) {
  static const QRegularExpression root(QStringLiteral("<svg\\b([^>]*)>"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression viewBox(QStringLiteral("viewBox\\s*=\\s*\"([^\"]*)\""));
  // Only the first opening svg tag counts; without one, the item text is returned unchanged.
  const QRegularExpressionMatch itemRoot = root.match(Item);
  if (!itemRoot.hasMatch()) return Item;
  const int innerStart = itemRoot.capturedEnd();
  const int innerEnd = Item.lastIndexOf(QStringLiteral("</svg>"), -1, Qt::CaseInsensitive);
  // The inner part runs from after the item's root tag to its last closing tag, or to the end of
  // the text when no closing tag follows.
  const QString inner = Item.mid(innerStart, innerEnd < innerStart ? -1 : innerEnd - innerStart);
  QString box = viewBox.match(itemRoot.captured(1)).captured(1);
  // An item root without a viewBox is taken as 24 by 24.
  if (box.isEmpty()) box = QStringLiteral("0 0 24 24");
  QString result = Outer;
  result.replace(QStringLiteral("&cur_svg;"), inner);
  const QRegularExpressionMatch outerRoot = root.match(result);
  // The item's view box goes onto the outer root only when that root has none of its own, inserted
  // before the root's other attributes.
  if (outerRoot.hasMatch() && !outerRoot.captured(1).contains(QStringLiteral("viewBox")))
    result.insert(outerRoot.capturedStart(1), QStringLiteral(" viewBox=\"%1\"").arg(box));
  return result;
}

QString TSvgImageList::RenderedSvg(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  const QString& text = FItems[size_t(Index)].SVGText;
  if (!FHasStyle || FOuterSvg.isEmpty()) return text;
  return WrapSvg(FOuterSvg, text);
}

QPixmap TSvgImageList::Pixmap(int Index, QSize Size, qreal DevicePixelRatio) const {
  // An invalid size, which the default QSize() is, means the list's own size.
  if (!Size.isValid()) Size = QSize(FWidth, FHeight);
  // The scale enters the cache key in hundredths, so 1.25 and 1.249 share one entry.
  const int ratio = qRound(DevicePixelRatio * 100);
  const auto key = std::make_tuple(Index, Size.width(), Size.height(), ratio);
  if (auto it = FCache.find(key); it != FCache.end()) return it->second;
  // The pixmap holds Size times the scale in device pixels: 18 by 18 at 2.0 gives 36 by 36.
  QPixmap pixmap(Size * DevicePixelRatio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(RenderedSvg(Index).toUtf8());
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the drawing's proportions, centred in the square.
    const QRectF box = renderer.viewBoxF();
    QRectF target(QPointF(0, 0), QSizeF(pixmap.size()));
    if (box.width() > 0 && box.height() > 0) {
      // For example, a 24 by 12 view box in a 36 by 36 pixmap scales by 1.5 to 36 by 18 and is
      // placed 9 pixels down.
      const qreal scale = std::min(target.width() / box.width(), target.height() / box.height());
      const QSizeF fitted(box.width() * scale, box.height() * scale);
      target = QRectF(QPointF((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2), fitted);
    }
    renderer.render(&painter, target);
  }
  pixmap.setDevicePixelRatio(DevicePixelRatio);
  // Failed renders and bad indexes are cached too, as transparent pixmaps, until the next change
  // clears the cache.
  FCache.emplace(key, pixmap);
  return pixmap;
}

namespace {

// Draws one item of a list at paint time; a list that is gone draws nothing.
class TSvgImageListIconEngine final : public QIconEngine {
 public:
  TSvgImageListIconEngine(const TSvgImageList* List, int Index) : FList(List), FIndex(Index) {}

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    // Renders at the painting device's scale, so the icon stays sharp on high-density screens.
    const qreal ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    Painter->drawPixmap(Rect, scaledPixmap(Rect.size(), Mode, State, ratio));
  }

  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return scaledPixmap(Size, Mode, State, 1.0);
  }

  QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State, qreal Scale) override {
    // The QPointer becomes null when the list is destroyed, so icons left on buttons then draw
    // nothing.
    if (!FList || Size.isEmpty()) return {};
    QPixmap result = FList->Pixmap(FIndex, Size, Scale > 0 ? Scale : 1.0);
    return Mode == QIcon::Disabled ? Faded(result) : result;
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return FList ? QList<QSize>{QSize(FList->Width(), FList->Height())} : QList<QSize>{};
  }

  // Any size is offered as asked, since the drawing scales freely.
  QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override { return Size; }
  QString key() const override { return QStringLiteral("TSvgImageList"); }
  // Copies point at the same list and index, not at a snapshot of the drawing.
  QIconEngine* clone() const override { return new TSvgImageListIconEngine(FList, FIndex); }

 private:
  // Disabled items show at a third of their strength, in either style.
  static QPixmap Faded(const QPixmap& Source) {
    QPixmap faded(Source.size());
    faded.setDevicePixelRatio(Source.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, Source);
    return faded;
  }

  QPointer<const TSvgImageList> FList;
  int FIndex;
};

}  // namespace

// The icon owns its engine, and the engine keeps only a guarded pointer to this list, so the list
// may go first.
QIcon TSvgImageList::Icon(int Index) const { return QIcon(new TSvgImageListIconEngine(this, Index)); }

}  // namespace velvorin
