/*
 * Painting helpers shared by the preset controls: a style-based row fill, a picture fitted into a
 * rectangle and an elided one-line caption.
 */
#include "ui/controls/PresetPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/base/StyleResources.h"

namespace velvorin {

TAlphaColor PresetRowFill() {
  // Black at alpha 32 until the style names its row background.
  return StyleElementColor("listboxstyle.alternatingrowbackground", 0x20000000);
}

void PaintPreview(QPainter& Painter, const QRect& Rect, const QImage& Picture) {
  if (Picture.isNull() || Rect.isEmpty()) return;
  QSize size = Picture.size();
  // Only shrinks: a 64x32 picture in a 30x30 rectangle becomes 30x15, centred at y offset 7.
  if (size.width() > Rect.width() || size.height() > Rect.height()) size.scale(Rect.size(), Qt::KeepAspectRatio);
  const QRect target(Rect.left() + (Rect.width() - size.width()) / 2, Rect.top() + (Rect.height() - size.height()) / 2,
                     size.width(), size.height());
  Painter.save();
  // Smooth filtering only when the picture is drawn at another size.
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, size != Picture.size());
  Painter.drawImage(target, Picture);
  Painter.restore();
}

void PaintCaption(QPainter& Painter, const QRect& Rect, const QString& Text, int Alignment, const QColor& Color) {
  if (Text.isEmpty() || Rect.width() <= 0) return;
  // Saving and restoring keeps the caller's pen.
  Painter.save();
  Painter.setPen(Color);
  const QString shown = QFontMetrics(Painter.font()).elidedText(Text, Qt::ElideRight, Rect.width());
  Painter.drawText(Rect, Alignment | Qt::TextSingleLine, shown);
  Painter.restore();
}

}  // namespace velvorin
