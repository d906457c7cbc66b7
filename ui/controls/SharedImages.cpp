/*
 * Renders the program icon SVG from the Qt resources into pixmaps of a given size, for the About
 * window and for callers that need the icon at any size. One helper does all the drawing and
 * writes to the caller's pixmap only when the rendering succeeds.
 */
#include "ui/controls/SharedImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace velvorin {

namespace {
bool RenderResource(const QString& Name, QPixmap& Bitmap, QSize Size) {
  QFile file(Name);
  // An unopenable resource, an empty size or an SVG the renderer rejects all return false before
  // Bitmap is touched.
  if (!file.open(QIODevice::ReadOnly) || Size.isEmpty()) return false;
  QSvgRenderer renderer(file.readAll());
  if (!renderer.isValid()) return false;
  QPixmap pixmap(Size);
  // The pixmap starts transparent so the parts of the SVG that are not drawn stay see-through.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(Size)));
  painter.end();
  Bitmap = pixmap;
  return true;
}
}  // namespace

void TSharedImages::LoadAboutImage(QPixmap& Bitmap) {
  RenderResource(QStringLiteral(":/icons/MainIcon.svg"), Bitmap, QSize(128, 128));
}

void LoadMainIconBitmap(QPixmap& Bitmap, double Width, double Height) {
  // A size that rounds to zero in either direction makes an empty QSize, so nothing is drawn and
  // Bitmap is kept.
  RenderResource(QStringLiteral(":/icons/MainIcon.svg"), Bitmap,
                 QSize(int(std::nearbyint(Width)), int(std::nearbyint(Height))));
}

}  // namespace velvorin
