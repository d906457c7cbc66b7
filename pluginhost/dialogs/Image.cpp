/*
 * Plug-in image control. TPluginImage draws into its own ARGB32 buffer, FBitmap, and the
 * TPluginImageView widget shows a copy of it. Drawing calls create the buffer at widget size when
 * needed, paint with Source composition and then Publish a fresh copy to the view. Locking pins
 * the buffer so the plug-in can write through scan-line pointers: while locked, loading, replacing
 * or resizing the buffer throws, and SetPixel, GetPixel and FloodFill do nothing. Mouse events
 * reach the plug-in's handlers with floored coordinates and the last button pressed or released.
 */
#include "pluginhost/dialogs/Image.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "pluginhost/dialogs/Conversions.h"
#include "pluginhost/dialogs/QtInput.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {

// Pixels in memory: blue, green, red, alpha; not premultiplied.
constexpr QImage::Format BufferFormat = QImage::Format_ARGB32;

// The ends of a line of width 2h moved so that an axis-aligned line covers the rows or
// columns that begin at its coordinate, and the ends come towards each other by h.
void OffsetLineEnds(TPoint P1, TPoint P2, double H, QPointF& Q1, QPointF& Q2) {
  // With A=2, B=10 and H=1.5, the ends become 3.5 and 8.5. With A==B==4, both become 5.5, so a pen
  // 3 wide covers columns 4 to 6.
  auto axis = [H](int32_t A, int32_t B, double& QA, double& QB) {
    QA = A;
    QB = B;
    if (A == B) {
      QA += H;
      QB += H;
    } else if (A < B) {
      QA += H;
      QB -= H;
    } else {
      QA -= H;
      QB += H;
    }
  };
  double x1, x2, y1, y2;
  axis(P1.X, P2.X, x1, x2);
  axis(P1.Y, P2.Y, y1, y2);
  Q1 = {x1, y1};
  Q2 = {x2, y2};
}

// The painter of one drawing operation: anti-aliased or not.
void PreparePainter(QPainter& Painter, bool AntiAlias) {
  Painter.setRenderHint(QPainter::Antialiasing, AntiAlias);
  // Source composition replaces pixels, alpha included, instead of blending, so a translucent
  // colour writes its own alpha.
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
}

QPen LinePen(int32_t Width, TAlphaColor Color) {
  QPen pen(ToQColor(Color));
  // Widths below 1 are drawn as 1.
  pen.setWidthF(std::max(1, Width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Qt's aliased lines run along pixel centres half a pixel up and left of ours.
QPointF Aliased(QPointF P, bool AntiAlias) { return AntiAlias ? P : P - QPointF(0.5, 0.5); }

}  // namespace

TPluginImageView::TPluginImageView() { resize(105, 105); }

void TPluginImageView::paintEvent(QPaintEvent*) {
  // Nothing is drawn before the first publish or while the widget has no area.
  if (Shown.isNull() || width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QSizeF image = Shown.size();
  QRectF target;
  switch (Wrap) {
    case TPluginImageWrap::Stretch:
      target = rect();
      break;
    case TPluginImageWrap::Center:
      // Center does not scale, so an image larger than the widget gets negative offsets and is
      // cropped on both sides.
      target = QRectF(QPointF((width() - image.width()) / 2, (height() - image.height()) / 2), image);
      break;
    case TPluginImageWrap::Fit: {
      // Fit also enlarges: a 50x50 image in a 200x100 view scales by 2 to 100x100 at (50,0).
      const double scale = std::min(width() / image.width(), height() / image.height());
      const QSizeF size = image * scale;
      target = QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
      break;
    }
  }
  painter.drawImage(target, Shown);
}

void TPluginImageView::mousePressEvent(QMouseEvent* Event) {
  if (OnMouseDown) OnMouseDown(Event);
}
void TPluginImageView::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) OnMouseMove(Event);
}
void TPluginImageView::mouseReleaseEvent(QMouseEvent* Event) {
  if (OnMouseUp) OnMouseUp(Event);
}

TPluginImage::TPluginImage(std::shared_ptr<ICustomCursor> CustomCursor)
    : TPluginWidgetControl(new TPluginImageView()), FCustomCursor(std::move(CustomCursor)) {
  Widget()->setMouseTracking(true);
  Widget()->OnMouseDown = [this](QMouseEvent* E) {
    // The button is stored on press and on release, so move events report the last one.
    FPressedButton = PluginButtonOf(E->button());
    Fire(FMouseDownHandler, E);
  };
  Widget()->OnMouseMove = [this](QMouseEvent* E) { Fire(FMouseMoveHandler, E); };
  Widget()->OnMouseUp = [this](QMouseEvent* E) {
    FPressedButton = PluginButtonOf(E->button());
    Fire(FMouseUpHandler, E);
  };
}

void TPluginImage::Fire(TMouseHandler& Handler, QMouseEvent* Event) {
  if (!Handler) return;
  // The handler is called through a copy, so the plug-in may replace it during the call without
  // destroying the function that is running.
  auto handler = Handler;
  handler(int32_t(std::floor(Event->position().x())), int32_t(std::floor(Event->position().y())), FPressedButton);
}

void TPluginImage::Release() {
  FLocked = false;
  FBitmap = QImage();
  FPopupMenu.reset();
  TPluginWidgetControl::Release();
}

void TPluginImage::SetSize(TSize Value) {
  // This resizes only the widget; an existing buffer keeps its size.
  TPluginWidgetControl::SetSize(Value);
  SizeChanged();
}

void TPluginImage::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  if (!PopupMenu) return;
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W(), PopupMenu);
}

void TPluginImage::EnsureBitmap() {
  if (!FBitmap.isNull()) return;
  const int width = W()->width(), height = W()->height();
  if (width <= 0 || height <= 0) return;
  // The buffer takes the widget's size only when it is first created, and later widget resizes do
  // not change it.
  FBitmap = QImage(width, height, BufferFormat);
  FBitmap.fill(Qt::transparent);
}

void TPluginImage::RefuseWhileLocked(const char* What) const {
  // The plug-in holds row addresses into the buffer: it must not move.
  if (FLocked) throw EDlgMgrError(std::string(What) + " is refused while the bitmap is locked");
}

void TPluginImage::Publish() {
  W()->Shown = FBitmap.copy();  // a copy of its own: the buffer never shares its rows
  W()->update();
}

void TPluginImage::SizeChanged() {
  if (FSizeChangedHandler) {
    // Called through a copy for the same reason as in Fire.
    auto handler = FSizeChangedHandler;
    handler();
  }
}

void TPluginImage::SetPixel(int32_t X, int32_t Y, TAlphaColor Value) {
  // While locked, the pixel is dropped silently; coordinates outside the buffer are ignored too.
  if (FLocked) return;
  W();
  EnsureBitmap();
  if (X < 0 || Y < 0 || X >= FBitmap.width() || Y >= FBitmap.height()) return;
  // The value is stored as a raw QRgb, so the bits of TAlphaColor are written as they are.
  reinterpret_cast<QRgb*>(FBitmap.scanLine(Y))[X] = Value;
  Publish();
}

TAlphaColor TPluginImage::GetPixel(int32_t X, int32_t Y) {
  W();
  // Returns 0 while locked, before any buffer exists, or outside the buffer.
  if (FLocked || FBitmap.isNull() || X < 0 || Y < 0 || X >= FBitmap.width() || Y >= FBitmap.height()) return 0;
  return reinterpret_cast<const QRgb*>(FBitmap.constScanLine(Y))[X];
}

void TPluginImage::SetCursor(TPluginCursor Value) {
  SetWidgetCursor(W(), PluginCursorToCursor(Value, FCustomCursor.get()));
}

void TPluginImage::LoadBitmap(const std::string& FileName) {
  W();
  RefuseWhileLocked("LoadBitmap");
  QImageReader reader(QString::fromStdString(FileName));
  QImage image = reader.read();
  if (image.isNull()) throw EDlgMgrError("Cannot read the picture " + FileName + ": " + reader.errorString().toStdString());
  // The loaded picture replaces the buffer and brings its own size.
  FBitmap = image.convertToFormat(BufferFormat);
  SizeChanged();
}

void TPluginImage::SetBitmap(const QImage& Bitmap) {
  W();
  RefuseWhileLocked("SetBitmap");
  // copy() keeps the buffer from sharing pixel data with the caller's image.
  FBitmap = Bitmap.convertToFormat(BufferFormat).copy();
  SizeChanged();
}

void TPluginImage::DrawLine(TPoint P1, TPoint P2, int32_t Width, TAlphaColor Color, bool AntiAlias) {
  DrawLines({P1, P2}, Width, Color, AntiAlias);
}

void TPluginImage::DrawLines(const std::vector<TPoint>& P, int32_t Width, TAlphaColor Color, bool AntiAlias) {
  W();
  EnsureBitmap();
  if (FBitmap.isNull()) return;
  if (P.size() >= 2) {
    // A point shared by two segments keeps the offset of the segment that begins at it.
    const double h = std::max(1, Width) / 2.0;
    std::vector<QPointF> q(P.size());
    // Fewer than two points draw nothing, but the buffer is still published.
    for (size_t i = 1; i < P.size(); ++i) OffsetLineEnds(P[i - 1], P[i], h, q[i - 1], q[i]);
    QPainter painter(&FBitmap);
    PreparePainter(painter, AntiAlias);
    painter.setPen(LinePen(Width, Color));
    for (size_t i = 1; i < q.size(); ++i)
      painter.drawLine(Aliased(q[i - 1], AntiAlias), Aliased(q[i], AntiAlias));
  }
  Publish();
}

void TPluginImage::DrawRect(TRect R, TAlphaColor Color) { DrawRoundRect(R, {0, 0}, Color); }

void TPluginImage::DrawRoundRect(TRect R, TPoint E, TAlphaColor Color) {
  W();
  EnsureBitmap();
  if (FBitmap.isNull()) return;
  const QRectF rect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  // An empty or inverted rectangle draws nothing but still publishes.
  if (rect.width() > 0 && rect.height() > 0) {
    QPainter painter(&FBitmap);
    PreparePainter(painter, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(Color));
    // The corner radii are absolute pixels, and when both are 0 or less the corners stay square.
    if (E.X <= 0 && E.Y <= 0)
      painter.drawRect(rect);
    else
      painter.drawRoundedRect(rect, E.X, E.Y);
  }
  Publish();
}

void TPluginImage::FloodFill(TPoint P, TAlphaColor Color) {
  W();
  EnsureBitmap();
  const int w = FBitmap.width(), h = FBitmap.height();
  // Returns without publishing when locked or when the start point is outside the buffer.
  if (FLocked || P.X < 0 || P.Y < 0 || P.X >= w || P.Y >= h) return;
  auto pixel = [this](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(FBitmap.scanLine(y))[x]; };
  const QRgb target = pixel(P.X, P.Y);
  // If the start pixel already has the fill colour there is nothing to do. Without this check,
  // filled pixels would still match target and the fill would never end.
  if (target != Color) {
    // Scan-line fill with a stack that grows geometrically.
    std::vector<QPoint> stack;
    stack.reserve(64);
    stack.emplace_back(P.X, P.Y);
    while (!stack.empty()) {
      QPoint p = stack.back();
      stack.pop_back();
      int x = p.x();
      const int y = p.y();
      while (x > 0 && pixel(x - 1, y) == target) --x;
      while (x < w && pixel(x, y) == target) {
        if (y > 0 && pixel(x, y - 1) == target) stack.emplace_back(x, y - 1);
        if (y + 1 < h && pixel(x, y + 1) == target) stack.emplace_back(x, y + 1);
        pixel(x, y) = Color;
        ++x;
      }
    }
  }
  Publish();
}

void TPluginImage::CenterBitmap() {
  // FCentered is remembered so that SetStretch(false) returns to Center rather than Fit.
  FCentered = true;
  W()->Wrap = TPluginImageWrap::Center;
  W()->update();
}

void TPluginImage::SetBitmapSize(TSize Value) {
  W();
  RefuseWhileLocked("SetBitmapSize");
  // The limit is 2^28 pixels: 16384x16384 is accepted and 16385x16384 is refused.
  if (Value.Width < 0 || Value.Height < 0 || int64_t(Value.Width) * Value.Height > (int64_t(1) << 28))
    throw EDlgMgrError("Bitmap size out of range");
  QImage resized(Value.Width, Value.Height, BufferFormat);
  resized.fill(Qt::transparent);
  if (!FBitmap.isNull()) {
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The old contents stay at the top left, cropped or padded with transparent pixels.
    painter.drawImage(0, 0, FBitmap);
  }
  FBitmap = resized;
  SizeChanged();
}

void TPluginImage::SetBitmapLocked(bool Value) {
  W();
  if (Value && !FLocked) {
    EnsureBitmap();
    // Locking succeeds only if a buffer exists, so a widget of zero size stays unlocked.
    FLocked = !FBitmap.isNull();
    if (FLocked) FBitmap.bits();  // detached now, so the rows stay where they are
  } else if (!Value && FLocked) {
    FLocked = false;
  }
}

void* TPluginImage::GetBitmapScanline(int32_t Y) {
  W();
  // Gives null unless the buffer is locked and the row is in range; each row holds 4-byte pixels.
  if (!FLocked || Y < 0 || Y >= FBitmap.height()) return nullptr;
  return FBitmap.scanLine(Y);
}

void TPluginImage::SetStretch(bool Value) {
  // Stretch on gives Stretch; stretch off gives Center after CenterBitmap, otherwise Fit.
  W()->Wrap = Value ? TPluginImageWrap::Stretch : FCentered ? TPluginImageWrap::Center : TPluginImageWrap::Fit;
  W()->update();
}

void TPluginImage::Clear() {
  W();
  EnsureBitmap();
  // Fills the buffer with a colour taken from GetStyleColor rather than with transparency.
  if (!FBitmap.isNull()) FBitmap.fill(ToQColor(GetStyleColor(4)));
  Publish();
}

}  // namespace velvorin
