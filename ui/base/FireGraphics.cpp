/*
 * Implements the drawing layer declared in FireGraphics.h. TFirePainter keeps its own pen, fill
 * brush and font and pushes them onto the wrapped QPainter only just before each draw
 * (PrepareStroke, PrepareFill, DrawText), so its Save/Restore must push that state beside the
 * canvas's own stack. Every integer rectangle or point passes through AlignToPixel with the
 * canvas's current world transform and device pixel ratio. TFirePainterPath asks its painter for
 * that alignment and the half-pen offset at the moment each point is added. The rest is line
 * intersection, the palette table and the geometry and text-measuring helpers.
 */
#include "ui/base/FireGraphics.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>
#include <stdexcept>

namespace velvorin {

namespace {

// Rounding to nearest with halves to even, as the canvas rounds.
qreal RoundEven(qreal V) { return std::nearbyint(V); }

// The 0.0001 pushes exact halves upward instead of to even: 2.5 device pixels becomes 3, not 2.
// Example with Value 10.3, Offset 2, Scale 1.5: (12.3 * 1.5) = 18.45 rounds to 18, and 18 / 1.5 -
// 2 gives 10.
qreal AlignCoordinate(qreal Value, qreal Offset, qreal Scale) {
  return RoundEven((Offset + Value) * Scale + 0.0001) / Scale - Offset;
}

// Word wrap and single-line mode exclude each other, so exactly one of them is always set.
int TextFlags(TFireTextAlign H, TFireTextAlign V, bool WordWrap) {
  int flags = WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  switch (H) {
    case TFireTextAlign::Leading: flags |= Qt::AlignLeft; break;
    case TFireTextAlign::Center: flags |= Qt::AlignHCenter; break;
    case TFireTextAlign::Trailing: flags |= Qt::AlignRight; break;
  }
  switch (V) {
    case TFireTextAlign::Leading: flags |= Qt::AlignTop; break;
    case TFireTextAlign::Center: flags |= Qt::AlignVCenter; break;
    case TFireTextAlign::Trailing: flags |= Qt::AlignBottom; break;
  }
  return flags;
}

// Group-major layout: RoleCount entries per group in TColorRole order, which the index arithmetic
// in GetColor and SetColor depends on.
constexpr std::array<TAlphaColor, TFirePalette::GroupCount * TFirePalette::RoleCount> DefaultPalette = {
    // group 0
    0xFF000000, 0xFFF0F0F0, 0xFFFFFFFF, 0xFFE3E3E3, 0xFFA0A0A0, 0xFFA0A0A0, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
    0xFFFFFFFF, 0xFF0F0F0F, 0xFF696969, 0xFF3399FF, 0xFFFFFFFF, 0xFFF6F6F6, 0xFFFFFFDC, 0xFF000000,
    // group 1
    0xFF787878, 0xFFF0F0F0, 0xFFFFFFFF, 0xFFF7F7F7, 0xFFA0A0A0, 0xFFA0A0A0, 0xFF787878, 0xFFFFFFFF, 0xFF787878,
    0xFFF0F0F0, 0xFFF0F0F0, 0xFF000000, 0xFF3399FF, 0xFFFFFFFF, 0xFFF6F6F6, 0xFFFFFFDC, 0xFF000000,
    // group 2
    0xFF000000, 0xFFF0F0F0, 0xFFFFFFFF, 0xFFE3E3E3, 0xFFE3E3E3, 0xFFA0A0A0, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
    0xFFFFFFFF, 0xFFF0F0F0, 0xFF696969, 0xFFF0F0F0, 0xFF000000, 0xFFF6F6F6, 0xFFFFFFDC, 0xFF000000};

}  // namespace

QRectF AlignToPixel(const QRectF& R, qreal Scale, const QTransform& Matrix) {
  QRectF result = R;
  const QTransform::TransformationType type = Matrix.type();
  // TxNone and TxTranslate are the two lowest transformation types, so this admits only the
  // identity or a pure shift.
  if (type <= QTransform::TxTranslate) {
    const qreal tx = type == QTransform::TxNone ? 0 : Matrix.dx();
    const qreal ty = type == QTransform::TxNone ? 0 : Matrix.dy();
    result.moveLeft(AlignCoordinate(R.left(), tx, Scale));
    result.moveTop(AlignCoordinate(R.top(), ty, Scale));
  }
  // Sizes are rounded without the 0.0001 nudge, so their halves go to even: width 10.3 at scale
  // 1.5 gives 15.45, then 15, then 10.
  result.setWidth(RoundEven(R.width() * Scale) / Scale);
  result.setHeight(RoundEven(R.height() * Scale) / Scale);
  return result;
}

QPointF AlignToPixel(const QPointF& P, qreal Scale, const QTransform& Matrix) {
  // A zero-size rectangle, so only the position snap matters.
  return AlignToPixel(QRectF(P, QSizeF(0, 0)), Scale, Matrix).topLeft();
}

// --- TFirePainter ---

TFirePainter::TFirePainter(QPainter& Canvas, qreal AbsoluteOpacity)
    : FCanvas(&Canvas), FAbsoluteOpacity(AbsoluteOpacity) {
  // Saved here so the destructor's restore undoes the render hints and everything the draw calls
  // set on the canvas.
  FCanvas->save();
  FCanvas->setRenderHint(QPainter::Antialiasing, true);
  FCanvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPen = QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  FFill = QBrush(Qt::white);
  FFont = FCanvas->font();
  FStates.reserve(5);
}

// FOwnCanvas is declared before FCanvas, so it already exists when FCanvas is initialised from it.
TFirePainter::TFirePainter(QWidget* Control)
    : FOwnCanvas(std::make_unique<QPainter>(Control)), FCanvas(FOwnCanvas.get()) {
  FCanvas->save();
  FCanvas->setRenderHint(QPainter::Antialiasing, true);
  FCanvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPen = QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  FFill = QBrush(Qt::white);
  FFont = Control->font();
  FStates.reserve(5);
}

TFirePainter::~TFirePainter() {
  // Restore must run while the painter is still active, before end() finishes painting on the
  // owned canvas.
  FCanvas->restore();
  if (FOwnCanvas) FOwnCanvas->end();
}

qreal TFirePainter::GetScaleFactor() const {
  const QPaintDevice* device = FCanvas->device();
  // Without a device the scale is taken as 1.
  return device ? device->devicePixelRatioF() : 1.0;
}

QRectF TFirePainter::Aligned(const QRect& R) const {
  return AlignToPixel(QRectF(R.x(), R.y(), R.width(), R.height()), GetScaleFactor(), FCanvas->worldTransform());
}

QPointF TFirePainter::Aligned(const QPoint& P) const {
  return AlignToPixel(QPointF(P), GetScaleFactor(), FCanvas->worldTransform());
}

void TFirePainter::Save() {
  // FOpacity is not part of the saved state, so a SetOpacity between Save and Restore outlives the
  // Restore.
  FStates.push_back({FPen, FFill, FFont});
  FCanvas->save();
}

void TFirePainter::Restore() {
  // Throws before touching the canvas, so the painter and canvas stacks stay the same depth.
  if (FStates.empty()) throw std::logic_error("Unbalanced stack or queue operation");
  const TState state = FStates.back();
  FStates.pop_back();
  FPen = state.Pen;
  FFill = state.Fill;
  FFont = state.Font;
  FCanvas->restore();
}

void TFirePainter::SetPenColor(TAlphaColor Color) {
  // Forces a solid line, so a dash chosen with SetPenDash must be set again after a colour change.
  FPen.setStyle(Qt::SolidLine);
  FPen.setBrush(ToQColor(Color));
}

// Example: 2 device pixels at scale 2 give a pen 1 logical unit wide.
void TFirePainter::SetPenThickness(qreal Thickness) { FPen.setWidthF(Thickness / GetScaleFactor()); }
void TFirePainter::SetPenDash(Qt::PenStyle Dash) { FPen.setStyle(Dash); }
void TFirePainter::SetPenBrush(const QBrush& Brush) { FPen.setBrush(Brush); }

// The fill kind stays as it is; only its colour changes.
void TFirePainter::SetFillColor(TAlphaColor Color) { FFill.setColor(ToQColor(Color)); }

// Text and fills share FFill, so a text colour also becomes the colour of later FillPolygon calls
// and FillPath calls without a brush.
void TFirePainter::SetTextColor(TAlphaColor Color) { FFill = QBrush(ToQColor(Color)); }
void TFirePainter::SetFont(const QFont& Font) { FFont = Font; }
QFont TFirePainter::GetFont() const { return FFont; }

void TFirePainter::PrepareStroke() {
  // Opacity is applied on every draw because SetOpacity only stores the value.
  FCanvas->setOpacity(Opacity());
  FCanvas->setPen(FPen);
  FCanvas->setBrush(Qt::NoBrush);
}

void TFirePainter::PrepareFill() { PrepareFill(FFill); }

void TFirePainter::PrepareFill(const QBrush& Brush) {
  FCanvas->setOpacity(Opacity());
  FCanvas->setPen(Qt::NoPen);
  FCanvas->setBrush(Brush);
}

void TFirePainter::DrawRect(const QRect& R, TAlphaColor Color) {
  SetPenColor(Color);
  DrawRect(R);
}

void TFirePainter::DrawRect(const QRect& R) {
  // Half the pen width, used below to keep the whole stroke inside R.
  const qreal h = PenThickness() / 2;
  // The stroke of a rectangle with square joins is the band between the aligned
  // rectangle and the one a pen width inside it; filled as that band, every pixel of
  // it (corners too) is covered exactly, whatever the raster engine does with thin pens.
  const QRectF outer = Aligned(R);
  if (FPen.style() != Qt::SolidLine) {
    PrepareStroke();
    // Insetting by h makes a pen centred on the new edge reach exactly to R's aligned border.
    FCanvas->drawRect(outer.adjusted(h, h, -h, -h));
    return;
  }
  QPainterPath band;
  band.setFillRule(Qt::OddEvenFill);
  band.addRect(outer);
  // Example: a 10-unit square with a 1-unit pen gives an inner square from 1 to 9, leaving a
  // 1-unit ring. When R is no wider or taller than the pen, the inner rectangle is left out and
  // the whole rectangle is filled.
  if (outer.width() > 2 * h && outer.height() > 2 * h) band.addRect(outer.adjusted(2 * h, 2 * h, -2 * h, -2 * h));
  FCanvas->setOpacity(Opacity());
  FCanvas->setPen(Qt::NoPen);
  FCanvas->setBrush(FPen.brush());
  FCanvas->drawPath(band);
}

void TFirePainter::DrawRoundedRect(const QRect& R, TAlphaColor Color, qreal RadiusX, qreal RadiusY) {
  SetPenColor(Color);
  // As in DrawRect, the inset keeps the stroke inside R.
  const qreal h = PenThickness() / 2;
  PrepareStroke();
  FCanvas->drawRoundedRect(Aligned(R).adjusted(h, h, -h, -h), RadiusX, RadiusY);
}

void TFirePainter::FillRect(const QRect& R, TAlphaColor Color) {
  // Replaces FFill, so the colour stays the fill and text colour for later calls.
  FFill = QBrush(ToQColor(Color));
  PrepareFill();
  FCanvas->drawRect(Aligned(R));
}

void TFirePainter::FillRect(const QRect& R, const QBrush& Brush) {
  FFill = Brush;
  PrepareFill();
  FCanvas->drawRect(Aligned(R));
}

void TFirePainter::FillRoundedRect(const QRect& R, TAlphaColor Color, qreal RadiusX, qreal RadiusY) {
  FFill = QBrush(ToQColor(Color));
  PrepareFill();
  FCanvas->drawRoundedRect(Aligned(R), RadiusX, RadiusY);
}

void TFirePainter::DrawLine(const QPoint& P1, const QPoint& P2) {
  const qreal h = PenThickness() / 2;
  PrepareStroke();
  // Shifting by half a pen puts a 1-unit line at y = 5 at 5.5, so it covers exactly the pixel row
  // from 5 to 6.
  FCanvas->drawLine(Aligned(P1) + QPointF(h, h), Aligned(P2) + QPointF(h, h));
}

void TFirePainter::DrawLine(const TFireLine& Line) { DrawLine(Line.P1, Line.P2); }

void TFirePainter::DrawPolygon(const std::vector<QPoint>& Points) {
  QPolygonF polygon;
  const qreal s = GetScaleFactor();
  // Points are only divided by the scale, not pixel-aligned, and get no half-pen shift.
  for (const QPoint& p : Points) polygon << QPointF(p.x() / s, p.y() / s);
  PrepareStroke();
  FCanvas->drawPolygon(polygon);
}

void TFirePainter::FillPolygon(const std::vector<QPoint>& Points) {
  QPolygonF polygon;
  const qreal s = GetScaleFactor();
  for (const QPoint& p : Points) polygon << QPointF(p.x() / s, p.y() / s);
  PrepareFill();
  FCanvas->drawPolygon(polygon);
}

void TFirePainter::DrawPath(const TFirePainterPath& Path) {
  PrepareStroke();
  FCanvas->drawPath(Path.Data());
}

void TFirePainter::FillPath(const TFirePainterPath& Path, const QBrush* Brush) {
  // Without a brush the current fill, which may be the last text or FillRect colour, is used.
  PrepareFill(Brush ? *Brush : FFill);
  FCanvas->drawPath(Path.Data());
}

void TFirePainter::FillPath(const QPainterPath& Path, TAlphaColor Color, const QRect& Clip) {
  const QRectF bounds = Path.boundingRect();
  // An empty or degenerate path cannot be scaled, so nothing is drawn.
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  QTransform fit;
  fit.translate(Clip.left(), Clip.top());
  // The scale is per axis, so the aspect ratio is not kept. Example: bounds 16 by 8 fitted into an
  // 8 by 8 Clip scale x by 0.5 and y by 1.
  fit.scale(Clip.width() / bounds.width(), Clip.height() / bounds.height());
  fit.translate(-bounds.left(), -bounds.top());
  // The save and restore keep this call's pen, brush and full opacity from leaking into later
  // draws.
  FCanvas->save();
  FCanvas->setOpacity(1.0);
  FCanvas->setPen(Qt::NoPen);
  FCanvas->setBrush(ToQColor(Color));
  FCanvas->drawPath(fit.map(Path));
  FCanvas->restore();
}

void TFirePainter::DrawBitmap(const QPoint& Pos, const QImage& Bitmap, const QRect& SrcRect, bool HighSpeed) {
  // The target takes its size from SrcRect, so the image is drawn unscaled at Pos.
  DrawBitmap(MakeBoundsRect(Pos.x(), Pos.y(), SrcRect.width(), SrcRect.height()), Bitmap, SrcRect, HighSpeed);
}

void TFirePainter::DrawBitmap(const QRect& R, const QImage& Bitmap, const QRect& SrcRect, bool HighSpeed) {
  FCanvas->setOpacity(Opacity());
  // Set on every call because an earlier HighSpeed draw leaves smoothing off.
  FCanvas->setRenderHint(QPainter::SmoothPixmapTransform, !HighSpeed);
  FCanvas->drawImage(Aligned(R), Bitmap, QRectF(SrcRect));
}

void TFirePainter::DrawBitmap(const QPoint& Pos, const QImage& Bitmap, bool HighSpeed) {
  DrawBitmap(Pos, Bitmap, Bitmap.rect(), HighSpeed);
}

void TFirePainter::DrawBitmap(const QRect& R, const QImage& Bitmap, bool HighSpeed) {
  DrawBitmap(R, Bitmap, Bitmap.rect(), HighSpeed);
}

void TFirePainter::DrawText(const QRect& R, const QString& Text, bool WordWrap, bool RightToLeft,
                            TFireTextAlign Alignment, TFireTextAlign VerticalAlignment, Qt::TextElideMode Trimming) {
  const QRectF box = Aligned(R);
  FCanvas->setOpacity(Opacity());
  FCanvas->setFont(FFont);
  // The pen carries FFill's brush, because QPainter draws text with its pen.
  FCanvas->setPen(QPen(FFill, 1));
  FCanvas->setLayoutDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  QString text = Text;
  // Eliding is skipped with word wrap. The width is that of the aligned box.
  if (Trimming != Qt::ElideNone && !WordWrap) text = QFontMetricsF(FFont).elidedText(Text, Trimming, box.width());
  FCanvas->drawText(box, TextFlags(Alignment, VerticalAlignment, WordWrap), text);
}

void TFirePainter::Clear(TAlphaColor Color) {
  const QPaintDevice* device = FCanvas->device();
  if (!device) return;
  FCanvas->save();
  // Inside the save, so the whole device is cleared whatever translation is in force. Source mode
  // replaces the pixels, alpha included, instead of blending over them.
  FCanvas->resetTransform();
  FCanvas->setCompositionMode(QPainter::CompositionMode_Source);
  FCanvas->fillRect(QRectF(0, 0, device->width(), device->height()), ToQColor(Color));
  FCanvas->restore();
}

void TFirePainter::ClearRect(const QRect& R, TAlphaColor Color) {
  FCanvas->save();
  FCanvas->setCompositionMode(QPainter::CompositionMode_Source);
  // Unlike Clear, the current transform stays, so R is in the caller's coordinates.
  FCanvas->fillRect(Aligned(R), ToQColor(Color));
  FCanvas->restore();
}

// Narrows the existing clip. Only a canvas restore, through Restore or the destructor, widens it
// again.
void TFirePainter::IntersectClipRect(const QRect& R) { FCanvas->setClipRect(Aligned(R), Qt::IntersectClip); }

void TFirePainter::Translate(qreal OffsetX, qreal OffsetY) {
  // A zero offset leaves the transform untouched.
  if (OffsetX != 0 || OffsetY != 0) FCanvas->translate(OffsetX, OffsetY);
}

void TFirePainter::SetScale(qreal ScaleX, qreal ScaleY) {
  const qreal s = GetScaleFactor();
  // Dividing by the device scale treats the factors as device pixels, matching SetPenThickness.
  FCanvas->scale(ScaleX / s, ScaleY / s);
}

void TFirePainter::Rotate(qreal Angle) { FCanvas->rotate(Angle); }

// --- TFirePainterPath ---

QPointF TFirePainterPath::Point(const QPoint& P) const {
  // Pen width and transform are read now, so points added before a change keep the old rule.
  const qreal h = FPainter->PenThickness() / 2;
  return FPainter->Aligned(P) + QPointF(h, h);
}

void TFirePainterPath::MoveTo(const QPoint& P) { FData.moveTo(Point(P)); }
void TFirePainterPath::LineTo(const QPoint& P) { FData.lineTo(Point(P)); }

void TFirePainterPath::ArcTo(int X, int Y, int W, int H, qreal StartAngle, qreal ArcLength) {
  // Centre and radii are snapped like points, without the half-pen shift, and the box spans the
  // centre plus or minus the radii.
  const QPointF centre = FPainter->Aligned(QPoint(X, Y));
  const QPointF radii = FPainter->Aligned(QPoint(W, H));
  const QRectF box(centre.x() - radii.x(), centre.y() - radii.y(), 2 * radii.x(), 2 * radii.y());
  // The canvas counts angles clockwise on screen; Qt counts them counter-clockwise.
  FData.arcTo(box, -StartAngle, -ArcLength);
}

void TFirePainterPath::AddRect(const QRect& Rect) {
  MoveTo(Rect.left(), Rect.top());
  // Uses left + width rather than QRect::right, so the path spans the full width, and each corner
  // gets the half-pen shift through LineTo.
  LineTo(Rect.left() + Rect.width(), Rect.top());
  LineTo(Rect.left() + Rect.width(), Rect.top() + Rect.height());
  LineTo(Rect.left(), Rect.top() + Rect.height());
  LineTo(Rect.left(), Rect.top());
  CloseSubpath();
}

void TFirePainterPath::AddRoundedRect(const QRect& Rect, qreal RadiusX, qreal RadiusY) {
  if (RadiusX <= 0 && RadiusY <= 0) {
    AddRect(Rect);
    return;
  }
  const QPointF topLeft = Point(Rect.topLeft());
  const QPointF bottomRight = Point(QPoint(Rect.left() + Rect.width(), Rect.top() + Rect.height()));
  // A negative radius is clamped to 0 when the other one is positive.
  FData.addRoundedRect(QRectF(topLeft, bottomRight), std::max<qreal>(RadiusX, 0), std::max<qreal>(RadiusY, 0));
}

// --- TFireLine ---

TFireLineIntersectType TFireLine::Intersect(const TFireLine& L, QPoint& IntersectionPoint) const {
  // Solves P1 + na * (P2 - P1) = L.P1 + nb * (L.P2 - L.P1), with d as the determinant. Example:
  // (0,0)-(10,0) against (5,-5)-(5,5) gives d = 100 and na = nb = 0.5, so (5,0) is bounded.
  const double ax = P2.x() - P1.x(), ay = P2.y() - P1.y();
  const double bx = L.P1.x() - L.P2.x(), by = L.P1.y() - L.P2.y();
  const double cx = P1.x() - L.P1.x(), cy = P1.y() - L.P1.y();
  const double d = ay * bx - ax * by;
  // Parallel or collinear lines return without writing IntersectionPoint.
  if (d == 0 || !std::isfinite(d)) return TFireLineIntersectType::NoIntersection;
  const double na = (by * cx - bx * cy) / d;
  // Written before the range checks, so an unbounded result still reports where the extended lines
  // cross.
  IntersectionPoint = P1 + QPoint(int(std::nearbyint(ax * na)), int(std::nearbyint(ay * na)));
  if (na < 0 || na > 1) return TFireLineIntersectType::UnboundedIntersection;
  const double nb = (ax * cy - ay * cx) / d;
  if (nb < 0 || nb > 1) return TFireLineIntersectType::UnboundedIntersection;
  return TFireLineIntersectType::BoundedIntersection;
}

void TFireLine::Translate(int DX, int DY) {
  P1 += QPoint(DX, DY);
  P2 += QPoint(DX, DY);
}

// --- TFirePalette ---

TFirePalette TFirePalette::Create() {
  TFirePalette p;
  p.Data = DefaultPalette;
  p.Current = 0;
  return p;
}

TAlphaColor TFirePalette::GetColor(uint8_t Group, TColorRole Role) const {
  // Group is taken modulo GroupCount, so group 4 reads group 1.
  return Data[size_t(Group % GroupCount) * RoleCount + size_t(Role)];
}

void TFirePalette::SetColor(uint8_t Group, TColorRole Role, TAlphaColor Color) {
  Data[size_t(Group % GroupCount) * RoleCount + size_t(Role)] = Color;
}

void TFirePalette::SetColor(TColorRole Role, TAlphaColor Color) {
  for (uint8_t g = 0; g < GroupCount; ++g) SetColor(g, Role, Color);
}

// --- TFireCustomStyledControl ---

TFireCustomStyledControl::TFireCustomStyledControl(QWidget* Parent) : QWidget(Parent) {}

// --- free functions ---

QRect MakeBoundsRect(int Left, int Top, int Width, int Height) { return QRect(Left, Top, Width, Height); }

void AdjustRect(QRect& R, int DLeft, int DTop, int DRight, int DBottom) { R.adjust(DLeft, DTop, DRight, DBottom); }

QRect AdjustedRect(const QRect& R, int DLeft, int DTop, int DRight, int DBottom) {
  return R.adjusted(DLeft, DTop, DRight, DBottom);
}

QRect RectFToRect(const QRectF& R) {
  const int left = int(std::lround(R.left())), top = int(std::lround(R.top()));
  const int right = int(std::lround(R.right())), bottom = int(std::lround(R.bottom()));
  // Edges are rounded and the size is derived from them: left 0.4 with width 2.2 gives left 0 and
  // right 3, so width 3. lround sends halves away from zero.
  return QRect(left, top, right - left, bottom - top);
}

QPoint PointFToPoint(const QPointF& P) { return QPoint(int(std::lround(P.x())), int(std::lround(P.y()))); }

QRect AlignSizeInRect(TFireTextAlign HAlign, TFireTextAlign VAlign, QSize Size, const QRect& Bounds) {
  int x = Bounds.left(), y = Bounds.top();
  if (HAlign == TFireTextAlign::Trailing) x += Bounds.width() - Size.width();
  // Example: width 10 with size 3 gives 3.5, truncated to 3. A size larger than Bounds gives a
  // negative offset that truncates toward zero.
  if (HAlign == TFireTextAlign::Center) x += int(std::trunc(Bounds.width() / 2.0 - Size.width() / 2.0));
  if (VAlign == TFireTextAlign::Trailing) y += Bounds.height() - Size.height();
  if (VAlign == TFireTextAlign::Center) y += int(std::trunc(Bounds.height() / 2.0 - Size.height() / 2.0));
  return MakeBoundsRect(x, y, Size.width(), Size.height());
}

QRectF MirrorRect(bool LeftToRight, const QRectF& Bounds, const QRectF& R) {
  if (LeftToRight) return R;
  // Example: Bounds 0..100 and R 10..30 shift by 60, giving 70..90.
  return R.translated(Bounds.left() + Bounds.right() - R.left() - R.right(), 0);
}

qreal GetControlScale(const QWidget* Control) { return Control ? Control->devicePixelRatioF() : 1.0; }

void UpdateControlStyles(QWidget* Control) {
  if (!Control) return;
  // Children are updated first, so a parent's NeedStyleLookup sees them already refreshed.
  for (QObject* child : Control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) UpdateControlStyles(widget);
  if (auto* styled = qobject_cast<TFireCustomStyledControl*>(Control)) styled->NeedStyleLookup();
}

int64_t MillisecondsBetweenTimes(std::chrono::steady_clock::time_point A, std::chrono::steady_clock::time_point B) {
  // Subtracting the earlier time from the later one keeps the result non-negative whichever order
  // the arguments come in.
  const auto d = A < B ? B - A : A - B;
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

QSize MeasureTextBounds(const QFont* Font, const QRect& Bounds, const QString& Text, bool WordWrap) {
  if (!Font) return QSize(0, 0);
  const QRectF measured = QFontMetricsF(*Font).boundingRect(
      QRectF(Bounds), TextFlags(TFireTextAlign::Leading, TFireTextAlign::Leading, WordWrap), Text);
  // The one pixel each way is added after edge rounding.
  return RectFToRect(measured).size() + QSize(1, 1);
}

QSize MeasureTextWrapped(const QFont* Font, const QString& Text, bool WordWrap) {
  QRect bounds(0, 0, 10000, 10000);
  if (!WordWrap) return MeasureTextBounds(Font, bounds, Text, false);
  const QSize first = MeasureTextBounds(Font, bounds, Text, true);
  if (first.height() > 0)
    bounds.setWidth(int(std::lround(std::sqrt(double(first.width()) / first.height() + 1) * first.height())));
  return MeasureTextBounds(Font, bounds, Text, true);
}

int MeasureFontHeight(const QFont* Font) {
  // Single-line height of a sample string with an ascender and a descender, including the extra
  // pixel MeasureTextBounds adds.
  return MeasureTextBounds(Font, QRect(0, 0, 10000, 10000), QStringLiteral("Ag"), false).height();
}

}  // namespace velvorin
