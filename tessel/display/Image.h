#pragma once
// The image control: shows an engine document through its tile-pyramid projection
// over a transparency checkerboard and a background colour, draws the overlays
// (selection outline, grid, guides, tool overlays) on top, maps points between the
// document and the control, and re-renders changed areas now or on its rebuild thread.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "tessel/Configuration.h"
#include "tessel/Document.h"
#include "tessel/ImageProjection.h"
#include "tessel/Overlays.h"
#include "tessel/display/ImageBox.h"
#include "tessel/display/ImageRebuild.h"

namespace velvorin {

class TTesselMarchingAnts;

enum class TTesselImageSquaresSize : uint8_t { None, Small, Medium, Large };
enum class TTesselImageCoordinates : uint8_t { Image, Viewport };

using TTesselImageMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y)>;
using TTesselImageMouseMoveEvent =
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y)>;
using TTesselImageNotifyEvent = std::function<void(QObject* Sender)>;
using TTesselImageLayerChangedEvent = std::function<void(QObject* Sender, int32_t OldIndex, int32_t NewIndex)>;

class TTesselCustomImage : public TTesselImageBox {
  Q_OBJECT
 public:
  explicit TTesselCustomImage(QWidget* Parent = nullptr);
  // Stops the rebuild thread, detaches the document, frees ants and overlays.
  ~TTesselCustomImage() override;

  TTesselDocument* Document() const { return FDocument; }
  virtual void SetDocument(TTesselDocument* Value);
  float Scale() const { return FScale; }
  virtual void SetScale(float Value);
  float OffsetHorz() const { return FOffsetHorz; }
  float OffsetVert() const { return FOffsetVert; }
  void SetOffsetHorz(float Value);
  void SetOffsetVert(float Value);
  TTesselImageSquaresSize SquaresSize() const { return FSquaresSize; }
  void SetSquaresSize(TTesselImageSquaresSize Value);
  const TColorRGBA8& SquaresFColor() const { return FSquaresForegroundColor; }
  void SetSquaresFColor(const TColorRGBA8& Value) { FSquaresForegroundColor = Value; }
  const TColorRGBA8& SquaresBColor() const { return FSquaresBackgroundColor; }
  void SetSquaresBColor(const TColorRGBA8& Value) { FSquaresBackgroundColor = Value; }
  uint32_t BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(uint32_t Value);
  TTesselMarchingAnts* MarchingAnts() const { return FMarchingAnts.get(); }
  TTesselImageProjection* Projection() const { return FProjection.get(); }
  TTesselOverlayCollection* Overlays() const { return FOverlays.get(); }
  TTesselImageRebuildQueue* RebuildQueue() const { return FRebuildQueue.get(); }
  const TRect& CachedBitRect() const { return FCachedBitmapRect; }
  const TTesselCoordXForm& CachedXForm() const { return FCachedXForm; }
  TTesselTilePyramidQuality ProjectionQuality() const;

  // The whole document / ImageRect becomes stale in the projection; no repaint.
  void Invalidate();
  void Invalidate(const TRect& ImageRect);
  // Re-renders the visible part of ImageRect now, or with Async on the rebuild thread.
  void Rebuild(const TRect& ImageRect, TTesselImageRebuildOptions Options);
  // Adds R to the pending repaint area and asks for a paint (main thread).
  void Repaint(const TRect& R, TTesselImageCoordinates Coordinates);
  void Changed();

  virtual TPoint BitmapToControl(const TPoint& APoint, TRectRounding Rounding);
  virtual TPoint ControlToBitmap(const TPoint& APoint, TRectRounding Rounding);
  virtual void ImageToViewport(TRect& R);
  virtual void ViewportToImage(TRect& R);
  // The view pixels whose picture the pixels of ImageRect decide, as the view renders
  // (through the pyramid level its scale reads): what a repaint of ImageRect renders
  // again. Holds ImageToViewport's rectangle.
  virtual TRect ViewAreaOf(const TRect& ImageRect);
  virtual TSize GetBitmapSize();
  virtual TRect GetBitmapRect();
  TRect GetVisibleBitmapRect() { return GetVisibleBitmapRect(TRect{}); }
  TRect GetVisibleBitmapRect(const TRect& ViewportClip);

  // Rotated views (the rotating viewer) turn overlay points about the document centre.
  virtual bool IsRotated() const { return false; }
  virtual TPoint RotateViewportPoint(const TPoint& P) { return P; }

  // Open to overlays, which map document points with the cached transform. Every
  // change of the view's geometry passes here and starts a new view generation.
  void UpdateCoordXForm();
  void InvalidateCoordXForm() {
    FCacheValid = false;
    FViewGeneration.fetch_add(1);
  }
  // Counts the changes of the view's geometry; read by the rebuild thread.
  uint64_t ViewGeneration() const { return FViewGeneration.load(); }

  // A paint that would render more tiles than this (level-0 tiles counted once per
  // layer) shows what is rendered at once, the transparency squares where tiles wait,
  // and leaves the waiting tiles to the rebuild thread, which repaints them as they
  // are done; the picture then completes as a paint that rendered everything would
  // have drawn it. Negative: every paint renders what it shows.
  static constexpr int64_t DefaultPaintRenderBudget = 512;
  int64_t PaintRenderBudget() const { return FPaintRenderBudget; }
  void SetPaintRenderBudget(int64_t Value) { FPaintRenderBudget = Value; }
  // A render of waiting tiles asked for by a paint has not finished yet.
  bool RenderPending() const { return FRenderJob != 0; }
  // Main thread, from the rebuild thread's hand-over: the render job Id has ended.
  void RenderFinished(uint64_t Id);

  void SetOnChange(TTesselImageNotifyEvent Handler) { FOnChange = std::move(Handler); }
  void SetOnPaintBuffer(TTesselImageNotifyEvent Handler) { FOnPaintBuffer = std::move(Handler); }
  void SetOnScaleChange(TTesselImageNotifyEvent Handler) { FOnScaleChange = std::move(Handler); }
  void SetOnProjectionRebuild(TTesselImageNotifyEvent Handler) { FOnProjectionRebuild = std::move(Handler); }
  const TTesselImageNotifyEvent& OnProjectionRebuild() const { return FOnProjectionRebuild; }
  void SetOnActiveLayerChanged(TTesselImageLayerChangedEvent Handler) { FOnActiveLayerChanged = std::move(Handler); }
  void SetOnMouseDown(TTesselImageMouseEvent Handler) { FOnMouseDown = std::move(Handler); }
  void SetOnMouseMove(TTesselImageMouseMoveEvent Handler) { FOnMouseMove = std::move(Handler); }
  void SetOnMouseUp(TTesselImageMouseEvent Handler) { FOnMouseUp = std::move(Handler); }
  void SetOnMouseEnter(TTesselImageNotifyEvent Handler) { FOnMouseEnter = std::move(Handler); }
  void SetOnMouseLeave(TTesselImageNotifyEvent Handler) { FOnMouseLeave = std::move(Handler); }

 protected:
  virtual void DoScaleChange();
  virtual void PaintBuffer(const TRect& ClipRect);
  virtual void PaintViewport(const TRect& R);
  void PaintBackground(const TRect& ClipRect);
  void PaintSquares(const TRect& ClipRect);
  void PaintOverlays(const TRect& ClipRect);
  void PaintEmpty(const TRect& R);
  void UpdateBuffer(const TRect& R);
  // The level of the projection for the scale, wrapped as a bitmap, while Proc runs
  // with the pyramid locked; when showing ClipRect would render more than the budget,
  // only the level's rendered tiles, and the rest is rendered in the background.
  void WithProjectionLevel(const TRect& ClipRect,
                           const std::function<void(TTesselBitmap& Level, bool Premultiplied)>& Proc);
  // The document pixels that the view pixels of ClipRect show, with a margin for the
  // sampling of the level the view reads.
  TRect PaintedImageRect(const TRect& ClipRect);
  // Queues a render of the view's waiting tiles unless one for this view runs.
  void RenderInBackground();
  // How a paint of ClipRect shares out its work: on the calling thread when it is small
  // (a stroke's repaint), where handing pieces to the pool would cost more than they
  // take and make the paint wait for workers that have to find a processor first.
  TTesselParallelMode PaintParallelMode(const TRect& ClipRect);
  static constexpr int64_t SmallPaintPixels = 256 * 256;
  static constexpr int64_t SmallPaintRenders = 16;
  void CreateProjection();
  void ResetSquares();
  bool HasValidDocument() const;

  void Paint(const TRect& EventRect) override;
  void Resize() override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

  TTesselDocument* FDocument = nullptr;
  std::unique_ptr<TTesselOverlayCollection> FOverlays;
  std::unique_ptr<TTesselMarchingAnts> FMarchingAnts;
  std::unique_ptr<TTesselImageProjection> FProjection;
  float FScale = 1;
  TTesselImageNotifyEvent FOnChange;
  TTesselImageMouseEvent FOnMouseDown;
  TTesselImageNotifyEvent FOnMouseEnter;
  TTesselImageNotifyEvent FOnMouseLeave;
  TTesselImageNotifyEvent FOnPaintBuffer;
  TTesselImageNotifyEvent FOnScaleChange;
  TTesselImageMouseMoveEvent FOnMouseMove;
  TTesselImageMouseEvent FOnMouseUp;
  TTesselImageNotifyEvent FOnProjectionRebuild;
  TTesselImageLayerChangedEvent FOnActiveLayerChanged;
  TColorRGBA8 FSquaresForegroundColor{204, 204, 204, 255};
  TColorRGBA8 FSquaresBackgroundColor{255, 255, 255, 255};
  TTesselImageSquaresSize FSquaresSize = TTesselImageSquaresSize::Medium;
  uint32_t FBackgroundColor = 0xFF808080u;
  std::unique_ptr<TTesselImageRebuildQueue> FRebuildQueue;
  TRect FRepaintRect;
  float FOffsetHorz = 0;
  float FOffsetVert = 0;
  TTesselCoordXForm FCachedXForm;
  bool FCacheValid = false;
  TRect FCachedBitmapRect;
  int32_t FSquaresCheckSize = 3;
  std::atomic<uint64_t> FViewGeneration{0};
  int64_t FPaintRenderBudget = DefaultPaintRenderBudget;
  uint64_t FRenderJob = 0;  // the running render job's id, 0 when none
  uint64_t FRenderJobGeneration = 0;
  uint64_t FLastRenderJob = 0;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// The concrete control.
class TTesselImage : public TTesselCustomImage {
  Q_OBJECT
 public:
  using TTesselCustomImage::TTesselCustomImage;
};

// The fixed-point document-to-control transform of a bitmap rectangle; the identity
// for an empty rectangle or document. Computed in 64 bits.
TTesselCoordXForm MakeCoordXForm(const TRect& BitmapRect, int32_t DocumentWidth, int32_t DocumentHeight);

}  // namespace velvorin
