#include "ui/controls/DefaultPath.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"

namespace velvorin {

namespace {
QString ColorName(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }
}  // namespace

QString DefaultPathSvg(TQDLPathSource source) {
  static std::array<QString, EnumCount<TQDLPathSource>()> cache;
  const size_t index = size_t(source) < cache.size() ? size_t(source) : 0;
  if (cache[index].isEmpty()) {
    QFile file(QStringLiteral(":/paths/%1.svg").arg(QString::fromStdString(EnumName(TQDLPathSource(index)))));
    if (file.open(QIODevice::ReadOnly)) cache[index] = QString::fromUtf8(file.readAll());
  }
  return cache[index];
}

void PaintDefaultPath(QPainter& painter, const QRectF& rect, TQDLPathSource source, TAlphaColor color) {
  QString svg = DefaultPathSvg(source);
  svg.replace(QStringLiteral("currentColor"), ColorName(color));
  QSvgRenderer renderer(svg.toUtf8());
  if (!renderer.isValid()) return;
  const QRectF box = renderer.viewBoxF();
  if (box.width() <= 0 || box.height() <= 0) return;
  const qreal scale = std::min(rect.width() / box.width(), rect.height() / box.height());
  const QSizeF size(box.width() * scale, box.height() * scale);
  painter.save();
  painter.setOpacity(painter.opacity() * (color >> 24) / 255.0);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size));
  painter.restore();
}

TQDLCustomDefaultPath::TQDLCustomDefaultPath(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  LoadPathData();
}

void TQDLCustomDefaultPath::SetSource(TQDLPathSource value) {
  if (value == FSource) return;
  FSource = value;
  LoadPathData();
}

void TQDLCustomDefaultPath::LoadPathData() {
  FPathData = DefaultPathSvg(FSource);
  ++FPathLoads;
  update();
}

void TQDLCustomDefaultPath::SetFillColor(TAlphaColor value) {
  if (value == FFillColor) return;
  FFillColor = value;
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

TQDLCustomGlyph::TQDLCustomGlyph(QWidget* parent) : TQDLDefaultPath(parent) {}

void TQDLCustomGlyph::InitGlyph() {
  FFillColor = GetGlyphColor();
  SetSource(GetGlyphSource());
  InitializeFramework();
}

void TQDLCustomGlyph::SetStyleColors(bool value) {
  if (value == FStyleColors) return;
  FStyleColors = value;
  update();
}

TAlphaColor TQDLCustomGlyph::PaintColor() const { return FStyleColors ? GetGlyphColor() : FFillColor; }

TQDLGlyph::TQDLGlyph(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
}

void TQDLGlyph::SetImages(TSvgImageList* images) {
  if (FImages) disconnect(FImages, nullptr, this, nullptr);
  FImages = images;
  if (FImages) connect(FImages, &TSvgImageList::Changed, this, qOverload<>(&QWidget::update));
  update();
}

void TQDLGlyph::SetImageIndex(int index) {
  FImageIndex = index;
  update();
}

void TQDLGlyph::SetStretch(bool value) {
  FStretch = value;
  update();
}

void TQDLGlyph::paintEvent(QPaintEvent*) {
  if (!FImages || FImageIndex < 0 || FImageIndex >= FImages->Count()) return;
  QPainter painter(this);
  const QSize size = FStretch ? this->size() : QSize(FImages->Width(), FImages->Height());
  const QPixmap pixmap = FImages->Pixmap(FImageIndex, size, devicePixelRatioF());
  painter.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), pixmap);
}

}  // namespace velvorin
