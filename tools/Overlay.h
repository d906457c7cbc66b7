#pragma once
// The base of the overlays tools draw over a document view, and a general overlay of
// simple shapes (lines, ellipses, rectangles, rounded rectangles, cubic curves) in
// viewport pixels, drawn with inverted pixels so that they stay visible on any image,
// and repainted exactly over the area they cover or covered. Main thread.
#include <cstdint>
#include <vector>

#include "platform/EnumNames.h"
#include "tessel/Overlays.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBackBuffer;

class TBaseToolOverlay : public TTesselCustomOverlay {
 public:
  explicit TBaseToolOverlay(TTesselOverlayCollection* Collection) : TTesselCustomOverlay(Collection) {}

  // The owning image control; null when the overlay is detached.
  TTesselCustomImage* Image() const;
  // 1.0 without an owner.
  float GetImageViewerScale() const;
  // Degrees; 0 without an owner or for a viewer that does not turn.
  int32_t GetImageViewerAngle() const;
  bool RotateWithViewer() const { return FRotateWithViewer; }

 protected:
  // P turned like the view when the overlay rotates with it and the view is turned.
  TPoint Rotated(const TPoint& P) const;
  // The owner's back buffer when it has pixels; null otherwise.
  TTesselBackBuffer* PaintBuffer() const;
  // Asks the owning control to repaint R (viewport pixels).
  void RepaintViewport(const TRect& R) const;

  bool FRotateWithViewer = false;
};

enum class TBaseToolShapeOverlayKind : uint8_t { Line, Ellipse, Rectangle, RoundRect, Bezier };
VELVORIN_ENUM_NAMES(TBaseToolShapeOverlayKind, "Line", "Ellipse", "Rectangle", "RoundRect", "Bezier");

struct TBaseToolShapeOverlayItem {
  TBaseToolShapeOverlayKind Kind = TBaseToolShapeOverlayKind::Line;
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
};

class TBaseToolShapeOverlay : public TBaseToolOverlay {
 public:
  explicit TBaseToolShapeOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TBaseToolShapeOverlay>; }

  void AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void AddEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void AddRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { AddRectangle(X1, Y1, X2, Y2, 0, 0); }
  // A RoundRect when RX or RY is above 0.
  void AddRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t RX, int32_t RY);
  // One line per edge, closing from the last point to the first.
  void AddPolygon(const std::vector<TPoint>& Points);
  void AddBezier(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
  // Empties the list only: the next Repaint erases the old area.
  void Clear() { FItems.clear(); }
  void Repaint();

  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

  const std::vector<TBaseToolShapeOverlayItem>& Items() const { return FItems; }
  const TRect& ItemsRect() const { return FItemsRect; }
  const TRect& LastPaintRect() const { return FLastPaintRect; }

 private:
  void AddItem(const TBaseToolShapeOverlayItem& Item);
  void PaintItem(TTesselBackBuffer& Buffer, const TBaseToolShapeOverlayItem& Item);
  void RecordPainted(const TPoint* Corners, int Count);

  std::vector<TBaseToolShapeOverlayItem> FItems;
  TRect FItemsRect;
  TRect FLastPaintRect;
};

// Rectangle helpers of the overlays: the union of two rectangles where an empty one
// counts as absent, and a rectangle grown by D on every side.
TRect UnionToolRect(const TRect& A, const TRect& B);
TRect InflateToolRect(const TRect& R, int32_t D);
// The normalised rectangle of two corners.
TRect NormalizedToolRect(const TPoint& A, const TPoint& B);

}  // namespace velvorin
