/*
 * Builds and paints a zoomed, scrollable view of a pixel source whose size, clip and rows come
 * from the owner's callbacks. ScaleInfo turns the panel size, zoom, offset and clip size into a
 * source rectangle and a buffer size. RefreshBuffer fills FBuffer from that rectangle, by straight
 * copy at equal sizes or by nearest-neighbour stretching otherwise. ResetPreview copies the buffer
 * into FPreview, and DrawPreview centres it over a checkerboard in FBackBuffer, which paintEvent
 * draws. The zoom and offset setters run these steps in that order, while a live TUpdate count
 * lets FitPreview skip its own redraw when InitPreview calls it.
 */
#include "ui/controls/PreviewPanel.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/base/Common.h"

namespace velvorin {

namespace {

// Splits a packed colour byte by byte, with the low byte going to B, then G and R, and the high
// byte to A. This matches the B, G, R, A field order of the pixel struct.
TQDLPreviewPanelPixel PixelOf(TAlphaColor C) {
  return {uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF), uint8_t(C >> 24)};
}

// Treats a scan line as pixel structs, so the image must hold 32 bits per pixel, as the
// Format_ARGB32 images made here do. Y must be a valid row.
TQDLPreviewPanelPixel* Row(QImage& Image, int Y) { return reinterpret_cast<TQDLPreviewPanelPixel*>(Image.scanLine(Y)); }

QRect Intersect(QRect A, QRect B) { return A.intersected(B); }

}  // namespace

// Returns the first step above Zoom. For example, 66 gives 100 and 100 gives 200, anything below
// 13 gives 13, and 400 or more gives 500.
int32_t PreviewZoomIn(int32_t Zoom) {
  for (int32_t step : {13, 25, 33, 50, 66, 100, 200, 300, 400})
    if (Zoom < step) return step;
  return MaxPreviewZoom;
}

// Returns the first step below Zoom, scanning down from the top. For example, 100 gives 66 and 600
// gives 400, while 25 or less gives 13.
int32_t PreviewZoomOut(int32_t Zoom) {
  for (int32_t step : {400, 300, 200, 100, 66, 50, 33, 25})
    if (Zoom > step) return step;
  return MinPreviewZoom;
}

// Raises the update count for one internal operation.
struct TQDLPreviewPanel::TUpdate {
  // FitPreview checks the count for zero, so it leaves out the buffer refresh and redraw while any
  // guard is alive. The destructor restores the count even when an exception unwinds.
  explicit TUpdate(TQDLPreviewPanel& P) : Panel(P) { ++Panel.FUpdateCount; }
  ~TUpdate() { --Panel.FUpdateCount; }
  TQDLPreviewPanel& Panel;
};

// Composites P over D with 8-bit integer arithmetic. D stays unchanged when either alpha is zero,
// and an opaque P replaces D outright.
void BlendPreviewPixel(TQDLPreviewPanelPixel& D, const TQDLPreviewPanelPixel& P) {
  const int d = D.A, a = P.A;
  if (d == 0 || a == 0) return;
  if (a == 255) {
    D = P;
    return;
  }
  // Moves Dc toward Pc by W/256, so W runs from 0 to 256. For example, Dc 0, Pc 255 and W 128 give
  // (0 + 255 * 128) >> 8 = 127.
  auto mix = [](uint8_t& Dc, int Pc, int W) { Dc = uint8_t((Dc * 256 + (Pc - Dc) * W) >> 8); };
  // Over an opaque destination, the source alpha is the weight and the alpha stays 255. This is
  // the case DrawPreview always hits, because its checkerboard colours come in as given.
  if (d == 255) {
    mix(D.B, P.B, a);
    mix(D.G, P.G, a);
    mix(D.R, P.R, a);
    return;
  }
  const int w = (a * 256) / (a + (((256 - a) * d) >> 8));
  D.A = uint8_t(D.A + (((256 - d) * a) >> 8));
  mix(D.B, P.B, w);
  mix(D.G, P.G, w);
  mix(D.R, P.R, w);
}

TQDLPreviewPanel::TQDLPreviewPanel(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(130, 130);
}

// SizeShift is the power of two of a square's side, so 2 gives 4-pixel squares and the clamp keeps
// it between 1 and 256 pixels. Nothing is redrawn here; the next DrawPreview uses the new values.
void TQDLPreviewPanel::SetSquares(TAlphaColor Color1, TAlphaColor Color2, int32_t SizeShift) {
  FSquaresColor1 = Color1;
  FSquaresColor2 = Color2;
  FSquaresSize = std::clamp(SizeShift, 0, 8);
}

TQDLPreviewPanelScaleInfo TQDLPreviewPanel::ScaleInfo() const {
  // Zoom is in percent and floored at 1 to avoid a division by zero. SrcSize starts as the panel's
  // size in source pixels, so a 130-pixel panel at 200 percent covers 65 pixels.
  const int64_t w = width(), h = height(), zoom = std::max(1, FZoom);
  TQDLPreviewPanelScaleInfo s;
  s.SrcOffset = FZoomOffset;
  s.DstOffset = {0, 0};
  s.SrcSize = {int32_t(w * 100 / zoom), int32_t(h * 100 / zoom)};
  const QRect window(0, 0, s.SrcSize.Width, s.SrcSize.Height);
  const QRect real(0, 0, FRealSize.Width, FRealSize.Height);
  // When the covered window lies wholly inside the clip, the buffer is as large as the panel and
  // the source starts at FZoomOffset.
  if (Intersect(window, real) == window && !window.isEmpty()) {
    s.DstSize = {int32_t(w), int32_t(h)};
  } else {
    // Otherwise the clip is smaller than the window in at least one direction. The buffer then
    // starts as the whole clip scaled by the zoom, at least 1 by 1, and is cut down to the part
    // that fits the panel.
    s.DstSize = {std::max<int32_t>(1, int32_t(int64_t(FRealSize.Width) * zoom / 100)),
                 std::max<int32_t>(1, int32_t(int64_t(FRealSize.Height) * zoom / 100))};
    const QRect scaled(0, 0, s.DstSize.Width, s.DstSize.Height);
    const QRect i = Intersect(QRect(0, 0, int(w), int(h)), scaled);
    // QRect's right() and bottom() are inclusive, so the +1 turns them into the fitting width and
    // height.
    const int right = i.isEmpty() ? 0 : i.right() + 1, bottom = i.isEmpty() ? 0 : i.bottom() + 1;
    if (i == scaled) {
      s.SrcSize = FRealSize;
      s.SrcOffset = {0, 0};
    } else {
      // The axis that fits in the panel shows the whole clip with offset 0, while the overflowing
      // axis takes its source length from the fitted length times the clip-to-buffer ratio. For
      // example, a 100x100 panel at zoom 200 with an 80x30 clip gives a 160x60 scaled clip and a
      // 100x60 buffer, so the width becomes 100 * 30 / 60 = 50 and the height becomes the full 30.
      if (s.DstSize.Width == right) {
        s.SrcSize.Width = FRealSize.Width;
      } else {
        s.SrcSize.Width = int32_t(int64_t(right) * FRealSize.Height / std::max(1, s.DstSize.Height));
        s.SrcOffset.Y = 0;
      }
      if (s.DstSize.Height == bottom) {
        s.SrcSize.Height = FRealSize.Height;
      } else {
        s.SrcSize.Height = int32_t(int64_t(bottom) * s.SrcSize.Width / std::max(1, s.DstSize.Width));
        s.SrcOffset.X = 0;
      }
      s.DstSize = {right, bottom};
    }
  }
  // A very high zoom can truncate the source size to 0, so both sides are raised to 1.
  s.SrcSize.Width = std::max(1, s.SrcSize.Width);
  s.SrcSize.Height = std::max(1, s.SrcSize.Height);
  return s;
}

void TQDLPreviewPanel::RefreshBuffer() {
  // Without both row callbacks, the buffer keeps whatever it held.
  if (!OnGetSourceSize || !OnGetSourceRow) return;
  TUpdate guard(*this);
  const TQDLPreviewPanelScaleInfo s = ScaleInfo();
  // The buffer is reallocated and cleared to transparent only when its size changes. A same-size
  // buffer is overwritten in place.
  if (FBuffer.width() != s.DstSize.Width || FBuffer.height() != s.DstSize.Height) {
    FBuffer = QImage(std::max(0, s.DstSize.Width), std::max(0, s.DstSize.Height), QImage::Format_ARGB32);
    FBuffer.fill(Qt::transparent);
  }
  // The source rectangle is in source coordinates: the clip's position plus the zoom offset.
  const QPoint p(s.SrcOffset.X + FRealPos.X, s.SrcOffset.Y + FRealPos.Y);
  const QRect src(p, QSize(s.SrcSize.Width, s.SrcSize.Height));
  const QRect dst(0, 0, s.DstSize.Width, s.DstSize.Height);
  // The whole buffer is both the destination and the area to redraw.
  DrawSourceRegion(dst, dst, src);
}

void TQDLPreviewPanel::DrawSourceRegion(QRect Dst, QRect Area, QRect Src) {
  // Only the part of Area inside both the buffer and Dst is drawn, and an empty overlap does
  // nothing. Equal sizes map pixels one to one, shifted from Dst into Src.
  const QRect r = Area.intersected(QRect(0, 0, FBuffer.width(), FBuffer.height())).intersected(Dst);
  if (r.isEmpty()) return;
  if (Dst.size() == Src.size())
    CopySourceRows(r, Src.left() + r.left() - Dst.left(), Src.top() + r.top() - Dst.top());
  else
    StretchSourceRows(r, Dst, Src);
}

void TQDLPreviewPanel::CopySourceRows(QRect R, int32_t SourceLeft, int32_t SourceTop) {
  // The row buffer spans the whole source width, because OnGetSourceRow fills full rows.
  const TSize size = OnGetSourceSize();
  if (size.Width <= 0) return;
  std::vector<TQDLPreviewPanelPixel> row(size_t(size.Width));
  // Rows and columns outside the source stay as they are.
  const int columns = std::max(0, std::min(R.width(), size.Width - SourceLeft));
  // A negative source column copies nothing. Otherwise the column count stops at the row's end, so
  // with a width of 100, SourceLeft 90 and a 20-pixel R, only 10 columns are copied and the rest
  // keep their old pixels.
  if (SourceLeft < 0) return;
  for (int y = R.top(); y <= R.bottom(); ++y) {
    OnGetSourceRow(SourceTop + (y - R.top()), row.data());
    std::copy_n(row.data() + SourceLeft, columns, Row(FBuffer, y) + R.left());
  }
}

void TQDLPreviewPanel::StretchSourceRows(QRect R, QRect Dst, QRect Src) {
  const int srcW = Src.width(), srcH = Src.height(), dstW = Dst.width(), dstH = Dst.height();
  // Equal sizes need no stretching and take the copy path.
  if (srcW == dstW && srcH == dstH) {
    CopySourceRows(R, Src.left() + R.left() - Dst.left(), Src.top() + R.top() - Dst.top());
    return;
  }
  const TSize size = OnGetSourceSize();
  if (size.Width <= 0) return;
  std::vector<int> map(size_t(R.width()));
  // Builds a column table once, with nearest-neighbour picking by truncation. For example, with
  // Src.left 0, srcW 50 and dstW 100, buffer columns 0 and 1 read source column 0, and columns 2
  // and 3 read column 1. A destination narrower than 2 takes the middle source column, and each
  // entry is clamped into the source row.
  for (int i = 0; i < R.width(); ++i) {
    const int column = dstW < 2 ? (Src.left() + Src.left() + srcW - 1) / 2
                                : int(std::trunc(Src.left() + double(i + R.left() - Dst.left()) * srcW / dstW));
    map[size_t(i)] = std::clamp(column, 0, size.Width - 1);
  }
  std::vector<TQDLPreviewPanelPixel> row(size_t(size.Width));
  int last = -1;
  for (int r = 0; r < R.height(); ++r) {
    const int y = R.top() + r;
    // Rows are picked the same way as columns, with the middle source row taken when the
    // destination is a single row high.
    const int sy = dstH > 1 ? int(std::trunc(Src.top() + double(r + R.top() - Dst.top()) * srcH / dstH))
                            : (Src.top() + Src.top() + srcH - 1) / 2;
    TQDLPreviewPanelPixel* out = Row(FBuffer, y) + R.left();
    // When enlarging, consecutive buffer rows often map to the same source row. Such a row is
    // copied from the row above instead of being fetched again, and r > 0 keeps that row inside R.
    if (sy == last && r > 0) {
      std::copy_n(Row(FBuffer, y - 1) + R.left(), R.width(), out);
      continue;
    }
    OnGetSourceRow(sy, row.data());
    for (int i = 0; i < R.width(); ++i) out[i] = row[size_t(map[size_t(i)])];
    last = sy;
  }
}

void TQDLPreviewPanel::InitPreview() {
  // Without a clip callback, the size and position fall to zero and the buffer is not refreshed.
  if (!OnGetSourceClip) {
    FRealSize = {0, 0};
    FRealPos = {0, 0};
    return;
  }
  const TRect clip = OnGetSourceClip();
  FRealPos = {clip.Left, clip.Top};
  // A clip with negative width or height counts as empty.
  FRealSize = {std::max(0, clip.Width()), std::max(0, clip.Height())};
  if (FAutoFit) {
    // Under the guard, FitPreview only sets the zoom and raises OnZoomChanged, leaving the single
    // refresh to the next line. Only the buffer is rebuilt; FPreview and the back buffer change on
    // the next ResetPreview and DrawPreview.
    TUpdate guard(*this);
    FitPreview();
  }
  RefreshBuffer();
}

void TQDLPreviewPanel::ResetPreview(bool UpdateBuffer) {
  TUpdate guard(*this);
  if (UpdateBuffer) RefreshBuffer();
  // A deep copy, so the owner's drawing into the preview never reaches the buffer.
  FPreview = FBuffer.copy();
}

void TQDLPreviewPanel::FitPreview() {
  FZoomOffset = {0, 0};
  FAutoFit = true;
  // Only a clip larger than the panel is shrunk, to the largest whole percent that fits both
  // sides; a smaller clip is shown at 100 percent and never enlarged. For example, a 400x200 clip
  // in a 130x130 panel gives min(32, 65) = 32.
  if (FRealSize.Width > 0 && FRealSize.Height > 0 && (width() < FRealSize.Width || height() < FRealSize.Height))
    // A fitted zoom never drops below 1 percent: a clip more than 100 times the panel
    // is shown at 1 %.
    FZoom = std::max(1, int32_t(std::min(std::trunc(width() * 100.0 / FRealSize.Width),
                                         std::trunc(height() * 100.0 / FRealSize.Height))));
  else
    FZoom = 100;
  // Under InitPreview's guard the redraw is skipped. OnZoomChanged fires in either case, even when
  // the zoom did not change.
  if (FUpdateCount == 0) {
    ResetPreview(true);
    DrawPreview();
  }
  if (OnZoomChanged) OnZoomChanged(this);
}

void TQDLPreviewPanel::SetZoom(int32_t Value) {
  // Setting the current value does nothing and raises no event. Any other value turns auto-fit off
  // and keeps the offset as it is.
  Value = std::max(1, Value);
  if (Value == FZoom) return;
  FAutoFit = false;
  FZoom = Value;
  ResetPreview(true);
  DrawPreview();
  if (OnZoomChanged) OnZoomChanged(this);
}

void TQDLPreviewPanel::ZoomCentered(int32_t Value) {
  Value = std::max(1, Value);
  if (Value == FZoom) return;
  FAutoFit = false;
  FZoom = Value;
  const TQDLPreviewPanelScaleInfo s = ScaleInfo();
  // Centres the covered window on the clip, or uses 0 where the clip is narrower. For example, a
  // 400-pixel-wide clip seen through a 65-pixel window gives an offset of 167.
  FZoomOffset = {std::max(0, (FRealSize.Width - s.SrcSize.Width) / 2), std::max(0, (FRealSize.Height - s.SrcSize.Height) / 2)};
  ResetPreview(true);
  DrawPreview();
  if (OnZoomChanged) OnZoomChanged(this);
}

void TQDLPreviewPanel::SetZoomOffset(TPoint Value) {
  const TQDLPreviewPanelScaleInfo s = ScaleInfo();
  Value.X = std::min(std::max(0, Value.X), FRealSize.Width - s.SrcSize.Width);
  Value.Y = std::min(std::max(0, Value.Y), FRealSize.Height - s.SrcSize.Height);
  Value.X = std::max(0, Value.X);
  Value.Y = std::max(0, Value.Y);
  if (Value == FZoomOffset) return;
  FZoomOffset = Value;
  ResetPreview(true);
  DrawPreview();
}

void TQDLPreviewPanel::SetAutoFit(bool Value) {
  // Turning auto-fit off only clears the flag and leaves the zoom unchanged.
  if (Value == FAutoFit) return;
  FAutoFit = Value;
  if (Value) FitPreview();
}

void TQDLPreviewPanel::DrawPreview() {
  TUpdate guard(*this);
  // Runs first so the owner can alter FPreview, for example with DrawRect, before it is composed.
  if (OnDrawPreview) OnDrawPreview(this);
  const int w = std::max(0, width()), h = std::max(0, height());
  // A preview smaller than the panel is centred, so a 100-pixel preview in a 130-pixel panel is
  // offset by 15. PreviewPosition subtracts this same offset.
  FBackBufferOffset.Y = height() > FPreview.height() ? int32_t(std::trunc(height() / 2.0 - FPreview.height() / 2.0)) : 0;
  FBackBufferOffset.X = width() > FPreview.width() ? int32_t(std::trunc(width() / 2.0 - FPreview.width() / 2.0)) : 0;
  if (FBackBuffer.width() != w || FBackBuffer.height() != h) FBackBuffer = QImage(w, h, QImage::Format_ARGB32);
  // The background is always opaque because BackgroundColor forces alpha 255.
  FBackBuffer.fill(QColor::fromRgba(BackgroundColor()));
  if (!FPreview.isNull() && FPreview.width() > 0 && FPreview.height() > 0) {
    const TQDLPreviewPanelPixel colours[2] = {PixelOf(FSquaresColor1), PixelOf(FSquaresColor2)};
    const int pw = FPreview.width();
    std::vector<TQDLPreviewPanelPixel> patternA(static_cast<size_t>(pw)), patternB(static_cast<size_t>(pw));
    for (int x = 0; x < pw; ++x) {
      // The two row patterns are the two phases of the checkerboard. With shift 2, patternA has
      // colour 1 at x 0 to 3 and colour 2 at x 4 to 7, and patternB is the reverse.
      patternA[size_t(x)] = colours[(x >> FSquaresSize) & 1];
      patternB[size_t(x)] = colours[1 - ((x >> FSquaresSize) & 1)];
    }
    // The composition is clipped to the back buffer.
    for (int y = 0; y < FPreview.height(); ++y) {
      const int by = y + FBackBufferOffset.Y;
      if (by < 0 || by >= h) continue;
      // The phase switches every 2^FSquaresSize rows.
      const auto& pattern = ((y >> FSquaresSize) & 1) ? patternA : patternB;
      const TQDLPreviewPanelPixel* source = Row(FPreview, y);
      TQDLPreviewPanelPixel* target = Row(FBackBuffer, by);
      for (int x = 0; x < pw; ++x) {
        const int bx = x + FBackBufferOffset.X;
        if (bx < 0 || bx >= w) continue;
        TQDLPreviewPanelPixel d = pattern[size_t(x)];
        BlendPreviewPixel(d, source[x]);
        // The result is always written opaque.
        d.A = 255;
        target[bx] = d;
      }
    }
  }
  update();
}

void TQDLPreviewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Before the first DrawPreview, the back buffer is empty and the background colour is painted
  // instead.
  if (FBackBuffer.width() < 1 || FBackBuffer.height() < 1)
    painter.fillRect(rect(), QColor::fromRgba(BackgroundColor()));
  else
    painter.drawImage(0, 0, FBackBuffer);
}

QPoint TQDLPreviewPanel::PreviewPosition(QPointF P) const {
  const TQDLPreviewPanelScaleInfo s = ScaleInfo();
  // Maps a widget point to a preview pixel by removing the centring offset and clamping into the
  // buffer. With an offset of 15, x = 20 gives 5. The position is in zoomed preview pixels, not
  // source pixels.
  const int x = int(std::floor(P.x())) - FBackBufferOffset.X + s.DstOffset.X;
  const int y = int(std::floor(P.y())) - FBackBufferOffset.Y + s.DstOffset.Y;
  return {std::clamp(x, 0, std::max(0, s.DstSize.Width - 1)), std::clamp(y, 0, std::max(0, s.DstSize.Height - 1))};
}

void TQDLPreviewPanel::mousePressEvent(QMouseEvent* Event) {
  // Panning starts only with user zoom and the left button, but OnMouseDown fires for every press.
  if (FUserZoom && Event->button() == Qt::LeftButton) {
    FPanning = true;
    FPanStart = Event->position();
    FPanOffset = FZoomOffset;
  }
  const QPoint p = PreviewPosition(Event->position());
  if (OnMouseDown) OnMouseDown(Event->button(), p.x(), p.y());
}

void TQDLPreviewPanel::mouseMoveEvent(QMouseEvent* Event) {
  if (FPanning) {
    // The source moves with the pointer at the current zoom.
    const double scale = std::max(1, FZoom) / 100.0;
    // Pointer travel is divided by the zoom to get source pixels and subtracted from the starting
    // offset, so the picture follows the pointer. At 200 percent, a 10-pixel drag to the right
    // lowers X by 5.
    const QPointF moved = (Event->position() - FPanStart) / scale;
    SetZoomOffset({FPanOffset.X - int32_t(std::lround(moved.x())), FPanOffset.Y - int32_t(std::lround(moved.y()))});
  }
  const QPoint p = PreviewPosition(Event->position());
  // Moves always report Qt::NoButton.
  if (OnMouseMove) OnMouseMove(Qt::NoButton, p.x(), p.y());
}

void TQDLPreviewPanel::mouseReleaseEvent(QMouseEvent* Event) {
  // A left release ends panning even when user zoom is off.
  if (Event->button() == Qt::LeftButton) FPanning = false;
  const QPoint p = PreviewPosition(Event->position());
  if (OnMouseUp) OnMouseUp(Event->button(), p.x(), p.y());
}

void TQDLPreviewPanel::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (!FUserZoom) {
    QWidget::mouseDoubleClickEvent(Event);
    return;
  }
  FitPreview();
}

void TQDLPreviewPanel::wheelEvent(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  if (!FUserZoom || delta == 0) {
    QWidget::wheelEvent(Event);
    return;
  }
  // Only the vertical wheel angle counts, and each event moves one zoom step. The view is
  // re-centred on the clip, not on the pointer.
  ZoomCentered(delta > 0 ? PreviewZoomIn(FZoom) : PreviewZoomOut(FZoom));
}

void TQDLPreviewPanel::DrawHLine(int32_t Y, TAlphaColor Value) {
  // Writes the colour straight into the preview without blending, across its whole width. Rows
  // outside the preview are ignored, and the line shows after the next DrawPreview.
  if (Y < 0 || Y >= FPreview.height()) return;
  std::fill_n(Row(FPreview, Y), FPreview.width(), PixelOf(Value));
}

void TQDLPreviewPanel::DrawVLine(int32_t X, TAlphaColor Value) {
  if (X < 0 || X >= FPreview.width()) return;
  for (int y = 0; y < FPreview.height(); ++y) Row(FPreview, y)[X] = PixelOf(Value);
}

void TQDLPreviewPanel::DrawRect(TRect R, TAlphaColor Value) {
  // R.Right and R.Bottom are exclusive. Each side is a full line across the preview, so the four
  // lines cross at the rectangle's corners rather than stopping there.
  DrawVLine(R.Left, Value);
  DrawVLine(R.Right - 1, Value);
  DrawHLine(R.Top, Value);
  DrawHLine(R.Bottom - 1, Value);
}

}  // namespace velvorin
