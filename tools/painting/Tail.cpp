#include "tools/painting/Tail.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "tessel/BackBuffer.h"
#include "tessel/display/Image.h"

namespace velvorin {

void TPaintingToolTailOverlay::Show(TPaintingToolTail Tail) {
  FTail = std::move(Tail);
  const TRect area = UnionToolRect(FShownArea, ViewArea());
  FShownArea = ViewArea();
  if (!area.IsEmpty()) RepaintViewport(area);
}

double TPaintingToolTailOverlay::ViewWidth() const {
  return std::max(1.0, double(FTail.Width) * GetImageViewerScale());
}

std::vector<TPoint> TPaintingToolTailOverlay::ViewPath() const {
  std::vector<TPoint> path;
  TTesselCustomImage* image = Image();
  if (!image) return path;
  path.reserve(FTail.Path.size());
  for (const TFloatPoint& p : FTail.Path)
    path.push_back(
        image->BitmapToControl(TPoint{int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))}, TRectRounding::Inside));
  return path;
}

TRect TPaintingToolTailOverlay::ViewArea() const {
  const std::vector<TPoint> path = ViewPath();
  if (path.empty()) return TRect{};
  TRect r{path[0].X, path[0].Y, path[0].X + 1, path[0].Y + 1};
  for (const TPoint& p : path) r = UnionToolRect(r, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
  return InflateToolRect(r, int32_t(std::ceil(ViewWidth() / 2)) + 2);
}

void TPaintingToolTailOverlay::Paint(TTesselCustomImage*, const TRect& ClipRect) {
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!Visible() || FTail.Empty() || !buffer) return;
  const std::vector<TPoint> path = ViewPath();
  // The back buffer's bytes B, G, R, A are Qt's ARGB32: the band is drawn in place. The
  // view is opaque, where straight and premultiplied colour are the same bytes; taken as
  // premultiplied, an opaque band is laid on this thread, while straight colour goes
  // through Qt's generic blend, which splits a large band over Qt's thread pool and
  // waits for it.
  QImage target(buffer->Bits(), buffer->Width(), buffer->Height(), buffer->Width() * 4,
                QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  if (!ClipRect.IsEmpty()) painter.setClipRect(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(FTail.Color), ViewWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // One path, so a translucent band does not darken where its pieces overlap.
  QPainterPath band(QPointF(path[0].X, path[0].Y));
  for (size_t i = 1; i < path.size(); ++i) band.lineTo(path[i].X, path[i].Y);
  if (path.size() == 1) band.lineTo(path[0].X, path[0].Y);
  painter.drawPath(band);
  FShownArea = UnionToolRect(FShownArea, ViewArea());
}

}  // namespace velvorin
