#include "platform/ui/SvgImageList.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace velvorin {

TSvgImageList::TSvgImageList(QObject* parent) : QObject(parent) {}

void TSvgImageList::Add(const QString& name, const QString& svgText) {
  FItems.push_back({name, svgText});
  NotifyChanged();
}

void TSvgImageList::SetSvgText(int index, const QString& svgText) {
  FItems.at(size_t(index)).SVGText = svgText;
  NotifyChanged();
}

int TSvgImageList::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].SVGName.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TSvgImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  NotifyChanged();
}

void TSvgImageList::AddStyle(const QString& name) {
  FHasStyle = true;
  FStyleName = name;
  NotifyChanged();
}

void TSvgImageList::SetOuterSvg(const QString& outerSvg) {
  FOuterSvg = outerSvg;
  NotifyChanged();
}

void TSvgImageList::EndUpdate() {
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

QString WrapSvg(const QString& outer, const QString& item) {
  static const QRegularExpression root(QStringLiteral("<svg\\b([^>]*)>"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression viewBox(QStringLiteral("viewBox\\s*=\\s*\"([^\"]*)\""));
  const QRegularExpressionMatch itemRoot = root.match(item);
  if (!itemRoot.hasMatch()) return item;
  const int innerStart = itemRoot.capturedEnd();
  const int innerEnd = item.lastIndexOf(QStringLiteral("</svg>"), -1, Qt::CaseInsensitive);
  const QString inner = item.mid(innerStart, innerEnd < innerStart ? -1 : innerEnd - innerStart);
  QString box = viewBox.match(itemRoot.captured(1)).captured(1);
  if (box.isEmpty()) box = QStringLiteral("0 0 24 24");
  QString result = outer;
  result.replace(QStringLiteral("&cur_svg;"), inner);
  const QRegularExpressionMatch outerRoot = root.match(result);
  if (outerRoot.hasMatch() && !outerRoot.captured(1).contains(QStringLiteral("viewBox")))
    result.insert(outerRoot.capturedStart(1), QStringLiteral(" viewBox=\"%1\"").arg(box));
  return result;
}

QString TSvgImageList::RenderedSvg(int index) const {
  if (index < 0 || index >= Count()) return {};
  const QString& text = FItems[size_t(index)].SVGText;
  if (!FHasStyle || FOuterSvg.isEmpty()) return text;
  return WrapSvg(FOuterSvg, text);
}

QPixmap TSvgImageList::Pixmap(int index, QSize size, qreal devicePixelRatio) const {
  if (!size.isValid()) size = QSize(FWidth, FHeight);
  const int ratio = qRound(devicePixelRatio * 100);
  const auto key = std::make_tuple(index, size.width(), size.height(), ratio);
  if (auto it = FCache.find(key); it != FCache.end()) return it->second;
  QPixmap pixmap(size * devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(RenderedSvg(index).toUtf8());
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the drawing's proportions, centred in the square.
    const QRectF box = renderer.viewBoxF();
    QRectF target(QPointF(0, 0), QSizeF(pixmap.size()));
    if (box.width() > 0 && box.height() > 0) {
      const qreal scale = std::min(target.width() / box.width(), target.height() / box.height());
      const QSizeF fitted(box.width() * scale, box.height() * scale);
      target = QRectF(QPointF((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2), fitted);
    }
    renderer.render(&painter, target);
  }
  pixmap.setDevicePixelRatio(devicePixelRatio);
  FCache.emplace(key, pixmap);
  return pixmap;
}

QIcon TSvgImageList::Icon(int index) const {
  QIcon icon;
  icon.addPixmap(Pixmap(index, {}, 1.0));
  icon.addPixmap(Pixmap(index, {}, 2.0));
  return icon;
}

}  // namespace velvorin
