#pragma once
// A scaled, scrollable view of a pixel source it does not own. The owner answers
// three questions: the source size, the part of it to show (the clip) and single
// source rows as 32-bit pixels. From them the panel builds the buffer (the visible
// part at the current zoom), copies it into the preview (which the owner may change,
// for instance by filtering it), lays the preview over a checkerboard on the
// background colour and paints the result. Main thread only.
#include <QImage>
#include <QWidget>
#include <functional>

#include "tessel/Types.h"
#include "ui/base/Styles.h"

namespace velvorin {

#pragma pack(push, 1)
struct TQDLPreviewPanelPixel {
  uint8_t B, G, R, A;
};
#pragma pack(pop)
static_assert(sizeof(TQDLPreviewPanelPixel) == 4);

// The zoom steps of preview panels, in percent.
inline constexpr int32_t MinPreviewZoom = 13, MaxPreviewZoom = 500;
int32_t PreviewZoomIn(int32_t Zoom);
int32_t PreviewZoomOut(int32_t Zoom);

struct TQDLPreviewPanelScaleInfo {
  TSize SrcSize;
  TPoint SrcOffset;
  TSize DstSize;
  TPoint DstOffset;
};

class TQDLPreviewPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLPreviewPanel(QWidget* Parent = nullptr);

  std::function<void(TQDLPreviewPanel*)> OnDrawPreview;
  std::function<TSize()> OnGetSourceSize;
  std::function<TRect()> OnGetSourceClip;
  // Fills one whole source row (the source width in pixels).
  std::function<void(int32_t Y, TQDLPreviewPanelPixel* Data)> OnGetSourceRow;
  // Positions in preview pixels.
  std::function<void(Qt::MouseButton Button, int32_t X, int32_t Y)> OnMouseDown, OnMouseMove, OnMouseUp;

  TQDLPreviewPanelScaleInfo ScaleInfo() const;
  void InitPreview();
  void ResetPreview(bool UpdateBuffer);
  void DrawPreview();
  void FitPreview();
  void ZoomCentered(int32_t Value);
  void DrawHLine(int32_t Y, TAlphaColor Value);
  void DrawVLine(int32_t X, TAlphaColor Value);
  void DrawRect(TRect R, TAlphaColor Value);

  int32_t Zoom() const { return FZoom; }
  void SetZoom(int32_t Value);
  TPoint ZoomOffset() const { return FZoomOffset; }
  void SetZoomOffset(TPoint Value);
  bool AutoFit() const { return FAutoFit; }
  void SetAutoFit(bool Value);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value) { FColor = Value; }
  void SetSquares(TAlphaColor Color1, TAlphaColor Color2, int32_t SizeShift);
  // With user zoom the wheel zooms in and out by the zoom steps, the left button drags
  // the view and a double click fits the source again. Off by default.
  void SetUserZoom(bool Value) { FUserZoom = Value; }
  bool UserZoom() const { return FUserZoom; }
  // After every change of zoom or fit.
  std::function<void(TQDLPreviewPanel*)> OnZoomChanged;
  int32_t SquaresSize() const { return FSquaresSize; }

  QImage& Buffer() { return FBuffer; }
  QImage& Preview() { return FPreview; }
  const QImage& BackBuffer() const { return FBackBuffer; }
  TPoint BackBufferOffset() const { return FBackBufferOffset; }
  TSize RealSize() const { return FRealSize; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  QSize sizeHint() const override { return {130, 130}; }

 private:
  struct TUpdate;
  void RefreshBuffer();
  void DrawSourceRegion(QRect Dst, QRect Area, QRect Src);
  void CopySourceRows(QRect R, int32_t SourceLeft, int32_t SourceTop);
  void StretchSourceRows(QRect R, QRect Dst, QRect Src);
  TAlphaColor BackgroundColor() const { return FColor | 0xFF000000u; }
  QPoint PreviewPosition(QPointF P) const;

  TPoint FZoomOffset;
  int32_t FZoom = 100;
  QImage FBuffer, FPreview, FBackBuffer;
  TSize FRealSize;
  TPoint FRealPos;
  int FUpdateCount = 0;
  bool FAutoFit = true;
  TPoint FBackBufferOffset{1, 1};
  TAlphaColor FColor = 0xFFFFFFFF;
  TAlphaColor FSquaresColor1 = 0xFFC0C0C0, FSquaresColor2 = 0xFFFFFFFF;
  int32_t FSquaresSize = 2;
  bool FUserZoom = false;
  bool FPanning = false;
  QPointF FPanStart;
  TPoint FPanOffset;
};

// The 8-bit blend of a preview pixel over a checkerboard pixel.
void BlendPreviewPixel(TQDLPreviewPanelPixel& D, const TQDLPreviewPanelPixel& P);

}  // namespace velvorin
