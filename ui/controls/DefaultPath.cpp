/*
 * Loads each built-in shape's SVG text from the resources once per source, recolours it by
 * replacing currentColor, and renders it scaled and centred into a rectangle. PaintDefaultPath
 * fits the whole art canvas, while PaintDefaultPathOutline fits the bounds of a lone path.
 * TQDLCustomDefaultPath keeps a source and a fill colour and repaints through PaintDefaultPath,
 * and the message glyphs override the colour it paints with. TQDLGlyph instead draws one centred
 * pixmap of an image list.
 */
#include "ui/controls/DefaultPath.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"

namespace velvorin {

namespace {
// Only the low 24 bits go into the name, and alpha is applied as opacity in RenderFitted:
// 0x800078D7 gives "#0078d7".
QString ColorName(TAlphaColor C) { return QStringLiteral("#%1").arg(C & 0xFFFFFF, 6, 16, QLatin1Char('0')); }
}  // namespace

QString DefaultPathSvg(TQDLPathSource Source) {
  // One slot per enumeration value, filled on first use; an entry that stays empty (resource
  // missing or empty) is read again on the next call.
  static std::array<QString, EnumCount<TQDLPathSource>()> cache;
  const size_t index = size_t(Source) < cache.size() ? size_t(Source) : 0;
  if (cache[index].isEmpty()) {
    QFile file(QStringLiteral(":/paths/%1.svg").arg(QString::fromStdString(EnumName(TQDLPathSource(index)))));
    if (file.open(QIODevice::ReadOnly)) cache[index] = QString::fromUtf8(file.readAll());
  }
  return cache[index];
}

namespace {
// Fits Box of the drawing (in its own coordinates) into Rect, proportions kept, centred.
void RenderFitted(QPainter& Painter, QSvgRenderer& Renderer, const QRectF& Box, const QRectF& Rect, TAlphaColor Color) {
  if (Box.width() <= 0 || Box.height() <= 0) return;
  Renderer.setViewBox(Box);
  // The smaller ratio keeps proportions: a 13 x 9 box in a 16 x 16 rect scales by 16/13, giving 16
  // x 11.08 placed 2.46 down from the top.
  const qreal scale = std::min(Rect.width() / Box.width(), Rect.height() / Box.height());
  const QSizeF size(Box.width() * scale, Box.height() * scale);
  Painter.save();
  // The name written into the SVG carries no alpha, so the colour's alpha byte scales the
  // painter's opacity instead; save and restore keep this and the antialias hint from reaching the
  // caller.
  Painter.setOpacity(Painter.opacity() * (Color >> 24) / 255.0);
  Painter.setRenderHint(QPainter::Antialiasing);
  Renderer.render(&Painter, QRectF(Rect.center() - QPointF(size.width() / 2, size.height() / 2), size));
  Painter.restore();
}

QString ColoredSvg(TQDLPathSource Source, TAlphaColor Color) {
  QString svg = DefaultPathSvg(Source);
  svg.replace(QStringLiteral("currentColor"), ColorName(Color));
  return svg;
}
}  // namespace

void PaintDefaultPath(QPainter& Painter, const QRectF& Rect, TQDLPathSource Source, TAlphaColor Color) {
  QSvgRenderer renderer(ColoredSvg(Source, Color).toUtf8());
  // An SVG that does not parse, including the empty text of a missing resource, draws nothing.
  if (renderer.isValid()) RenderFitted(Painter, renderer, renderer.viewBoxF(), Rect, Color);
}

void PaintDefaultPathOutline(QPainter& Painter, const QRectF& Rect, TQDLPathSource Source, TAlphaColor Color) {
  QString svg = ColoredSvg(Source, Color);
  svg.replace(QStringLiteral("<path "), QStringLiteral("<path id=\"outline\" "));
  QSvgRenderer renderer(svg.toUtf8());
  if (!renderer.isValid()) return;
  // A drawing of several outlines (or none) keeps its art canvas.
  const QRectF outline = svg.count(QStringLiteral("<path ")) == 1 ? renderer.boundsOnElement(QStringLiteral("outline")) : QRectF();
  RenderFitted(Painter, renderer, outline.isEmpty() ? renderer.viewBoxF() : outline, Rect, Color);
}

TQDLCustomDefaultPath::TQDLCustomDefaultPath(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  LoadPathData();
}

void TQDLCustomDefaultPath::SetSource(TQDLPathSource Value) {
  if (Value == FSource) return;
  FSource = Value;
  LoadPathData();
}

void TQDLCustomDefaultPath::LoadPathData() {
  FPathData = DefaultPathSvg(FSource);
  ++FPathLoads;
  update();
}

void TQDLCustomDefaultPath::SetFillColor(TAlphaColor Value) {
  if (Value == FFillColor) return;
  FFillColor = Value;
  update();
}

TAlphaColor TQDLCustomDefaultPath::PaintColor() const {
  return FFillColor ? FFillColor : GetStyleColor(StyleColor::Foreground);
}

void TQDLCustomDefaultPath::paintEvent(QPaintEvent*) {
  GuardFramework(metaObject()->className(), [this] {
    QPainter painter(this);
    PaintDefaultPath(painter, QRectF(rect()), FSource, PaintColor());
  });
}

TQDLCustomGlyph::TQDLCustomGlyph(QWidget* Parent) : TQDLDefaultPath(Parent) {}

void TQDLCustomGlyph::InitGlyph() {
  // Assigned without update: the SetSource call below repaints, unless the glyph's source is
  // Undefined, which equals the initial source and returns early.
  FFillColor = GetGlyphColor();
  SetSource(GetGlyphSource());
  InitializeFramework();
}

void TQDLCustomGlyph::SetStyleColors(bool Value) {
  if (Value == FStyleColors) return;
  FStyleColors = Value;
  update();
}

// While style colours are on (the default), SetFillColor changes nothing visible.
TAlphaColor TQDLCustomGlyph::PaintColor() const { return FStyleColors ? GetGlyphColor() : FFillColor; }

TQDLGlyph::TQDLGlyph(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLGlyph::SetImages(TSvgImageList* Images) {
  if (FImages) disconnect(FImages, nullptr, this, nullptr);
  FImages = Images;
  if (FImages) connect(FImages, &TSvgImageList::Changed, this, qOverload<>(&QWidget::update));
  update();
}

void TQDLGlyph::SetImageIndex(int Index) {
  FImageIndex = Index;
  update();
}

void TQDLGlyph::SetStretch(bool Value) {
  FStretch = Value;
  update();
}

void TQDLGlyph::paintEvent(QPaintEvent*) {
  if (!FImages || FImageIndex < 0 || FImageIndex >= FImages->Count()) return;
  QPainter painter(this);
  // Unstretched, the list's own size is drawn centred: a 16 x 16 image in a 32 x 32 widget lands
  // at (8, 8), with the pixmap requested at the screen's pixel ratio.
  const QSize size = FStretch ? this->size() : QSize(FImages->Width(), FImages->Height());
  const QPixmap pixmap = FImages->Pixmap(FImageIndex, size, devicePixelRatioF());
  painter.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), pixmap);
}

}  // namespace velvorin
