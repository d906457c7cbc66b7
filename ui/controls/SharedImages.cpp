#include "ui/controls/SharedImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace velvorin {

namespace {
bool RenderResource(const QString& name, QPixmap& bitmap, QSize size) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly) || size.isEmpty()) return false;
  QSvgRenderer renderer(file.readAll());
  if (!renderer.isValid()) return false;
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  bitmap = pixmap;
  return true;
}
}  // namespace

void TSharedImages::LoadAboutImage(QPixmap& bitmap) {
  RenderResource(QStringLiteral(":/icons/MainIcon.svg"), bitmap, QSize(128, 128));
}

void LoadMainIconBitmap(QPixmap& bitmap, double width, double height) {
  RenderResource(QStringLiteral(":/icons/MainIcon.svg"), bitmap,
                 QSize(int(std::nearbyint(width)), int(std::nearbyint(height))));
}

}  // namespace velvorin
