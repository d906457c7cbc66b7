/*
 * Implements a Qt widget that shows a document at a chosen scale and offset. A paint runs from
 * Paint through PaintViewport to UpdateBuffer. UpdateBuffer fills the back buffer with the
 * background colour, the check squares and the projection level stretched into the bitmap
 * rectangle, draws the overlays on top, and hands the buffer to the screen. Repaint requests
 * gather in FRepaintRect until the next paint. FCachedXForm, shared with the document's layers by
 * pointer, is rebuilt lazily after any scale, offset or document change, and the rebuild queue is
 * stopped whenever the projection or the document is replaced.
 */
#include "tessel/display/Image.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Scope.h"
#include "tessel/Composite.h"
#include "tessel/Configuration.h"
#include "tessel/Transfer.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/MarchingAnts.h"

namespace velvorin {

namespace {

// A floor for the scale, so that divisions by it stay finite.
constexpr float MinimumScale = 0.001f;

// Outside rounds up and Inside rounds down, so a mapped rectangle can be widened to whole pixels.
int32_t RoundTo(double V, TRectRounding Rounding) {
  switch (Rounding) {
    case TRectRounding::Outside:
      return static_cast<int32_t>(std::ceil(V));
    case TRectRounding::Inside:
      return static_cast<int32_t>(std::floor(V));
    default:
      return static_cast<int32_t>(std::nearbyint(V));
  }
}

// A 16.16 fixed-point ratio, kept at least 1 so a scale never becomes zero: 50 over 200 gives (50
// << 16) / 200 = 16384, a quarter.
TFixed FixedRatio(int64_t Numerator, int64_t Denominator) {
  const int64_t v = (Numerator << 16) / Denominator;
  return static_cast<TFixed>(std::clamp<int64_t>(v, 1, INT32_MAX));
}

// The overlap of two rectangles where touching counts; disjoint gives the empty one.
TRect OverlapRect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (r.Right < r.Left || r.Bottom < r.Top) return TRect{};
  return r;
}

}  // namespace

// An empty bitmap, or a document with no size, gives the identity; this guard also keeps
// FixedRatio's denominators nonzero.
TTesselCoordXForm MakeCoordXForm(const TRect& BitmapRect, int32_t DocumentWidth, int32_t DocumentHeight) {
  if (BitmapRect.IsEmpty() || DocumentWidth <= 0 || DocumentHeight <= 0) return IdentityCoordXForm();
  TTesselCoordXForm x;
  x.ScaleX = FixedRatio(BitmapRect.Width(), DocumentWidth);
  x.ScaleY = FixedRatio(BitmapRect.Height(), DocumentHeight);
  x.ShiftX = BitmapRect.Left;
  x.ShiftY = BitmapRect.Top;
  x.RevScaleX = FixedRatio(DocumentWidth, BitmapRect.Width());
  x.RevScaleY = FixedRatio(DocumentHeight, BitmapRect.Height());
  return x;
}

// The queue and the ants exist before any document is set, because SetDocument hooks into both.
TTesselCustomImage::TTesselCustomImage(QWidget* Parent) : TTesselImageBox(Parent) {
  FOverlays = std::make_unique<TTesselOverlayCollection>(this);
  FMarchingAnts = std::make_unique<TTesselMarchingAnts>(this);
  FRebuildQueue = std::make_unique<TTesselImageRebuildQueue>(this);
  ResetSquares();
  // Mouse moves are reported even when no button is held.
  setMouseTracking(true);
}

TTesselCustomImage::~TTesselCustomImage() {
  FAlive.reset();  // hand-overs still queued by the rebuild thread find the control gone
  // Stopping the queue before the document is detached leaves no worker rendering into the
  // projection that SetDocument frees.
  FRebuildQueue->Stop();
  // SetDocument(nullptr) removes the selection hook that points at FMarchingAnts and calls
  // Changed, which still reaches FOverlays, so both are released only afterwards.
  SetDocument(nullptr);
  FRebuildQueue.reset();
  FMarchingAnts.reset();
  FOverlays.reset();
}

bool TTesselCustomImage::HasValidDocument() const { return FDocument && FDocument->Valid(); }

TTesselTilePyramidQuality TTesselCustomImage::ProjectionQuality() const {
  return HasOption(TTesselImageBoxOption::AverageProjection) ? TTesselTilePyramidQuality::Average
                                                             : TTesselTilePyramidQuality::Linear;
}

void TTesselCustomImage::CreateProjection() {
  FProjection = std::make_unique<TTesselImageProjection>(FDocument, TTesselColorFormat::RGBA8, ProjectionQuality());
  FProjection->SetUseLevels(HasOption(TTesselImageBoxOption::ProjectionLevels));
}

void TTesselCustomImage::SetDocument(TTesselDocument* Value) {
  if (Value == FDocument) return;
  if (FDocument) {
    // The worker is stopped before the old document's hooks are removed and the projection is
    // freed.
    FRebuildQueue->Stop();
    FDocument->Layers()->SetCoordXForm(nullptr);
    FDocument->Layers()->SetImageViewer(nullptr);
    FDocument->Selection()->SetOnMaskChanged(nullptr);
    FDocument->SetOnActiveLayerChanged(nullptr);
  }
  FProjection.reset();
  FDocument = nullptr;
  FRenderJob = 0;  // the stopped queue dropped it
  InvalidateCoordXForm();
  if (Value) {
    FDocument = Value;
    // The layers keep a pointer to FCachedXForm, and SetDocument(nullptr) clears it before the
    // control goes away.
    FDocument->Layers()->SetCoordXForm(&FCachedXForm);
    FDocument->Layers()->SetImageViewer(this);
    TTesselMarchingAnts* ants = FMarchingAnts.get();
    // The hook captures the ants object directly, not the control.
    FDocument->Selection()->SetOnMaskChanged([ants] { ants->MaskChanged(); });
    FDocument->SetOnActiveLayerChanged([this](TTesselPersistent*, int32_t OldIndex, int32_t NewIndex) {
      if (FOnActiveLayerChanged) FOnActiveLayerChanged(this, OldIndex, NewIndex);
    });
    // The projection is made before the queue restarts, because jobs render into it.
    CreateProjection();
    FRebuildQueue->Start();
  }
  Changed();
}

void TTesselCustomImage::SetScale(float Value) {
  // Zero or negative values become 0.001. StretchMagnification is set for scales of 1 and above.
  Value = std::max(Value, MinimumScale);
  if (Value == FScale) return;
  StretchMagnification = Value >= 1;
  // The cached transform is marked stale and is rebuilt on its next use.
  InvalidateCoordXForm();
  FScale = Value;
  FMarchingAnts->ScaleChanged();
  DoScaleChange();
  Changed();
}

void TTesselCustomImage::DoScaleChange() {
  if (FOnScaleChange) FOnScaleChange(this);
}

void TTesselCustomImage::SetOffsetHorz(float Value) {
  if (Value == FOffsetHorz) return;
  InvalidateCoordXForm();
  FOffsetHorz = Value;
  Changed();
}

void TTesselCustomImage::SetOffsetVert(float Value) {
  if (Value == FOffsetVert) return;
  InvalidateCoordXForm();
  FOffsetVert = Value;
  Changed();
}

void TTesselCustomImage::ResetSquares() {
  FSquaresForegroundColor = TColorRGBA8{204, 204, 204, 255};
  FSquaresBackgroundColor = TColorRGBA8{255, 255, 255, 255};
  FSquaresSize = TTesselImageSquaresSize::Medium;
  FSquaresCheckSize = 3;
}

void TTesselCustomImage::SetSquaresSize(TTesselImageSquaresSize Value) {
  if (Value == FSquaresSize) return;
  // The size is a shift count: in PaintSquares, cells are 1 << size pixels wide, so 3 gives
  // 8-pixel squares and 0 gives single pixels.
  static constexpr int32_t CheckSizes[] = {0, 2, 3, 4};
  FSquaresSize = Value;
  FSquaresCheckSize = CheckSizes[static_cast<int>(Value)];
}

void TTesselCustomImage::SetBackgroundColor(uint32_t Value) {
  if (Value == FBackgroundColor) return;
  FBackgroundColor = Value;
  // The whole viewport is repainted, not only the area around the bitmap.
  Repaint(GetViewportRect(), TTesselImageCoordinates::Viewport);
}

void TTesselCustomImage::Changed() {
  // The overlays hear of the change before the OnChange handler does.
  if (FOverlays) FOverlays->Changed();
  if (FOnChange) FOnChange(this);
}

void TTesselCustomImage::Invalidate() {
  if (FDocument) Invalidate(TRect{0, 0, FDocument->Width(), FDocument->Height()});
}

// Marks the projection tiles under ImageRect and the buffer as stale, without asking Qt for a
// paint.
void TTesselCustomImage::Invalidate(const TRect& ImageRect) {
  if (!HasValidDocument() || !FProjection || ImageRect.IsEmpty()) return;
  FProjection->Invalidate(ImageRect);
  SetBufferValid(false);
}

void TTesselCustomImage::Rebuild(const TRect& ImageRect, TTesselImageRebuildOptions Options) {
  if (!HasValidDocument() || !FProjection || ImageRect.IsEmpty()) return;
  if (Options & RebuildAsync) {
    // An async rebuild is queued and the call returns at once. The job covers the visible part of
    // the bitmap in image coordinates, at the current quality.
    TTesselImageRebuildJob job = TTesselImageRebuildJob::Create(FDocument, ImageRect, Options);
    job.RebuildRect = GetVisibleBitmapRect();
    job.Quality = ProjectionQuality();
    FRebuildQueue->AddJob(std::move(job));
    return;
  }
  // Rebuild reports whether anything was rebuilt. Only then is the buffer marked stale and the
  // event sent, and RebuildNoEvent suppresses the event.
  const bool rebuilt = FProjection->Rebuild(ImageRect, GetVisibleBitmapRect());
  if (rebuilt) SetBufferValid(false);
  if (Options & RebuildRepaint) Repaint(ImageRect, TTesselImageCoordinates::Image);
  if (rebuilt && !(Options & RebuildNoEvent) && FOnProjectionRebuild) FOnProjectionRebuild(this);
}

void TTesselCustomImage::Repaint(const TRect& R, TTesselImageCoordinates Coordinates) {
  SetBufferValid(false);
  // An image rectangle stands for the view pixels that show its pixels, wherever the
  // view's sampling puts them.
  const TRect r = Coordinates == TTesselImageCoordinates::Image ? ViewAreaOf(R) : R;
  // Requests gather into one bounding rectangle until Paint consumes it.
  FRepaintRect = FRepaintRect.IsEmpty() ? r : UnionRect(FRepaintRect, r);
  if (!FRepaintRect.IsEmpty()) update(QRect(FRepaintRect.Left, FRepaintRect.Top, FRepaintRect.Width(), FRepaintRect.Height()));
}

void TTesselCustomImage::UpdateCoordXForm() {
  // The transform is rebuilt only after InvalidateCoordXForm has cleared the cache.
  if (FCacheValid) return;
  FCachedBitmapRect = GetBitmapRect();
  FCachedXForm = HasValidDocument() ? MakeCoordXForm(FCachedBitmapRect, FDocument->Width(), FDocument->Height())
                                    : IdentityCoordXForm();
  FCacheValid = true;
}

// Uses the float scale, not the fixed-point one: at scale 2 with a shift of 10, bitmap x 3 maps to
// 16, and ControlToBitmap takes 16 back to 3.
TPoint TTesselCustomImage::BitmapToControl(const TPoint& APoint, TRectRounding Rounding) {
  UpdateCoordXForm();
  return TPoint{RoundTo(double(APoint.X) * FScale, Rounding) + FCachedXForm.ShiftX,
                RoundTo(double(APoint.Y) * FScale, Rounding) + FCachedXForm.ShiftY};
}

TPoint TTesselCustomImage::ControlToBitmap(const TPoint& APoint, TRectRounding Rounding) {
  UpdateCoordXForm();
  const double reverse = 1.0 / double(FScale);
  return TPoint{RoundTo((double(APoint.X) - FCachedXForm.ShiftX) * reverse, Rounding),
                RoundTo((double(APoint.Y) - FCachedXForm.ShiftY) * reverse, Rounding)};
}

void TTesselCustomImage::ImageToViewport(TRect& R) {
  // The top-left corner is rounded down and the bottom-right up, so every partly covered view
  // pixel is included. At scale 0.3, columns 5..7 become 1.5..2.1, which widens to 1..3.
  const TPoint a = BitmapToControl(TPoint{R.Left, R.Top}, TRectRounding::Inside);
  const TPoint b = BitmapToControl(TPoint{R.Right, R.Bottom}, TRectRounding::Outside);
  R = TRect{a.X, a.Y, b.X, b.Y};
}

TRect TTesselCustomImage::ViewAreaOf(const TRect& ImageRect) {
  TRect r = ImageRect;
  ImageToViewport(r);
  // Without a document, a projection or an area, the plain mapping is the whole result.
  if (!HasValidDocument() || !FProjection || ImageRect.IsEmpty()) return r;
  UpdateCoordXForm();
  // The level pixels that hold ImageRect's pixels, and the view pixels that sample them.
  TSize size;
  // The pyramid level served at this scale, with its size, decides which level pixels ImageRect
  // touches and where the stretch puts them.
  const int32_t level = FProjection->ServedLevel(FScale, size);
  TTesselStretchTransferParams params;
  params.DstRect = FCachedBitmapRect;
  params.SrcRect = TRect{0, 0, size.Width, size.Height};
  params.Magnification = FScale >= 1;
  const TRect stale = PyramidLevelRect(ImageRect.Left, ImageRect.Top, ImageRect.Width(), ImageRect.Height(), level);
  // The union covers both the direct mapping and the neighbouring pixels that the stretch samples.
  return UnionRect(r, StretchedArea(params, stale));
}

void TTesselCustomImage::ViewportToImage(TRect& R) {
  const TPoint a = ControlToBitmap(TPoint{R.Left, R.Top}, TRectRounding::Inside);
  const TPoint b = ControlToBitmap(TPoint{R.Right, R.Bottom}, TRectRounding::Outside);
  R = TRect{a.X, a.Y, b.X, b.Y};
}

TSize TTesselCustomImage::GetBitmapSize() {
  // A zero-size widget gives no bitmap. Otherwise each side is truncated but kept at least 1, so
  // 1000 pixels at scale 0.0015 give 1.
  if (!HasValidDocument() || width() == 0 || height() == 0) return TSize{};
  return TSize{std::max(1, static_cast<int32_t>(double(FDocument->Width()) * FScale)),
               std::max(1, static_cast<int32_t>(double(FDocument->Height()) * FScale))};
}

TRect TTesselCustomImage::GetBitmapRect() {
  if (!HasValidDocument()) return TRect{};
  const TSize s = GetBitmapSize();
  // The offsets are rounded to whole pixels for the bitmap's top-left corner.
  const int32_t x = static_cast<int32_t>(std::nearbyint(FOffsetHorz));
  const int32_t y = static_cast<int32_t>(std::nearbyint(FOffsetVert));
  return TRect{x, y, x + s.Width, y + s.Height};
}

TRect TTesselCustomImage::GetVisibleBitmapRect(const TRect& ViewportClip) {
  TRect r = GetViewportRect();
  // An empty clip means the whole viewport.
  if (!ViewportClip.IsEmpty()) r = OverlapRect(r, ViewportClip);
  r = OverlapRect(r, GetBitmapRect());
  ViewportToImage(r);
  return r;
}

void TTesselCustomImage::Paint(const TRect& EventRect) {
  // Whatever Qt asks to be painted is rendered anew, together with what is pending.
  FRepaintRect = FRepaintRect.IsEmpty() ? GetViewportRect() : UnionRect(FRepaintRect, EventRect);
  SetBufferValid(false);
  try {
    PaintViewport(FRepaintRect);
  } catch (...) {
    // The pending area is cleared on failure too, so the next paint starts fresh.
    FRepaintRect = TRect{};
    throw;
  }
  FRepaintRect = TRect{};
}

void TTesselCustomImage::PaintViewport(const TRect& R) {
  // With no valid document the whole widget is painted empty.
  if (!FDocument || !FDocument->Valid()) {
    ResizeBuffer(false);
    PaintEmpty(TRect{0, 0, width(), height()});
    return;
  }
  ResizeBuffer(true);
  UpdateBuffer(R);
}

void TTesselCustomImage::PaintEmpty(const TRect& R) {
  if (!FBuffer) return;
  // The buffer is cleared to the background only once per invalidation; later paints just redraw
  // it.
  if (!BufferValid()) {
    UpdateCoordXForm();
    TTesselBackBufferHelper::Clear(*FBuffer, FBackgroundColor);
    SetBufferValid(true);
  }
  DrawBufferRect(R);
  if (FOnPaintBuffer) FOnPaintBuffer(this);
}

void TTesselCustomImage::UpdateBuffer(const TRect& R) {
  if (!FBuffer) return;
  if (!BufferValid()) {
    UpdateCoordXForm();
    // The work is clipped to the buffer, and the overlays are drawn after the image so that they
    // lie on top.
    const TRect clip = IntersectRect(R, FBuffer->BoundsRect());
    PaintBuffer(clip);
    PaintOverlays(clip);
    SetBufferValid(true);
  }
  // The buffer goes to the screen even when it was already valid.
  DrawViewport();
}

// Finds the document pixels that painting ClipRect can read: the clip's corners are mapped back,
// boxed, widened by a margin and clamped to the document.
TRect TTesselCustomImage::PaintedImageRect(const TRect& ClipRect) {
  const TRect clip = IntersectRect(ClipRect, GetViewportRect());
  if (clip.IsEmpty() || !HasValidDocument()) return TRect{};
  // The corners through the view's own mapping (turned views included).
  const TPoint corners[] = {ControlToBitmap(TPoint{clip.Left, clip.Top}, TRectRounding::Inside),
                            ControlToBitmap(TPoint{clip.Right, clip.Top}, TRectRounding::Inside),
                            ControlToBitmap(TPoint{clip.Left, clip.Bottom}, TRectRounding::Inside),
                            ControlToBitmap(TPoint{clip.Right, clip.Bottom}, TRectRounding::Inside)};
  TRect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TPoint& c : corners) {
    r.Left = std::min(r.Left, c.X), r.Top = std::min(r.Top, c.Y);
    r.Right = std::max(r.Right, c.X), r.Bottom = std::max(r.Bottom, c.Y);
  }
  // A view pixel samples up to a level pixel beside its corner point.
  const int32_t margin = 2 + static_cast<int32_t>(std::ceil(2.0 / std::max(FScale, MinimumScale)));
  return IntersectRect(TRect{r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin},
                       TRect{0, 0, FDocument->Width(), FDocument->Height()});
}

void TTesselCustomImage::RenderInBackground() {
  // Only one render is kept pending per view generation, so a repeat call for the same generation
  // adds nothing.
  const uint64_t generation = ViewGeneration();
  if (FRenderJob != 0 && FRenderJobGeneration == generation) return;
  TTesselImageRebuildJob job;
  job.Render = true;
  job.RebuildRect = PaintedImageRect(GetViewportRect());
  job.Scale = FScale;
  job.Generation = generation;
  // The id advances even when the job is then dropped below.
  job.Id = ++FLastRenderJob;
  job.Alive = FAlive;
  if (job.RebuildRect.IsEmpty() || !FRebuildQueue->Started()) return;
  FRenderJob = job.Id;
  FRenderJobGeneration = generation;
  // Started once the paint is on screen: the render's threads would slow it down.
  auto pending = std::make_shared<TTesselImageRebuildJob>(std::move(job));
  QMetaObject::invokeMethod(
      this,
      [this, pending] {
        // The job runs only if it is still the current render and the queue is still running; a
        // newer render or a cleared FRenderJob drops it.
        if (FRenderJob == pending->Id && FRebuildQueue->Started()) FRebuildQueue->AddJob(std::move(*pending));
      },
      Qt::QueuedConnection);
}

TTesselParallelMode TTesselCustomImage::PaintParallelMode(const TRect& ClipRect) {
  const int64_t pixels = int64_t(ClipRect.Width()) * ClipRect.Height();
  // Clips larger than SmallPaintPixels, or paints without a projection, use the image's parallel
  // mode. Small clips go single-threaded when their render cost is low.
  if (pixels > SmallPaintPixels || !FProjection || !HasValidDocument()) return ParallelModeImage;
  const int64_t renders =
      FProjection->RenderCost(FScale, PaintedImageRect(ClipRect), std::max(1, FDocument->Layers()->Count()));
  return renders <= SmallPaintRenders ? TTesselParallelMode::SingleThreaded : ParallelModeImage;
}

void TTesselCustomImage::RenderFinished(uint64_t Id) {
  // Only the current job clears the marker, so a finished older job leaves a newer one's id alone.
  if (FRenderJob == Id) FRenderJob = 0;
}

void TTesselCustomImage::WithProjectionLevel(const TRect& ClipRect,
                                             const std::function<void(TTesselBitmap&, bool)>& Proc) {
  if (!FProjection) return;
  // A negative budget turns the check off, so the level is always rendered during the paint.
  if (FPaintRenderBudget >= 0) {
    const TRect painted = PaintedImageRect(ClipRect);
    if (FProjection->RenderCost(FScale, painted, std::max(1, FDocument->Layers()->Count())) > FPaintRenderBudget) {
      bool premultiplied = false;
      // Another level that holds the whole area (after a zoom) stands in for the one
      // being rendered; else the rendered tiles show over the squares.
      const int32_t standIn = FProjection->RenderedLevelNear(FScale, painted);
      if (standIn >= 0) {
        TTesselTileManager* manager = FProjection->Pyramid()->TileManager(standIn, PyramidKeepLocked, premultiplied);
        {
          TLockScope lock(*FProjection->Pyramid(), TLockHeld{});
          TTesselBitmap level(manager);
          Proc(level, premultiplied);
        }
        RenderInBackground();
        return;
      }
      // Otherwise the tiles already rendered for this area are drawn, with the squares showing
      // where tiles are missing. The reference is released on both paths.
      TTesselTileManager* rendered = FProjection->RenderedTiles(FScale, painted, premultiplied);
      try {
        TTesselBitmap level(rendered);
        Proc(level, premultiplied);
      } catch (...) {
        TTesselTileManager::Unref(rendered);
        throw;
      }
      TTesselTileManager::Unref(rendered);
      RenderInBackground();
      return;
    }
  }
  bool premultiplied = false;
  // Within budget, the served level is drawn in full under the pyramid lock.
  TTesselTileManager* manager = FProjection->TileManager(FScale, PyramidKeepLocked, premultiplied);
  TLockScope lock(*FProjection->Pyramid(), TLockHeld{});
  TTesselBitmap level(manager);
  Proc(level, premultiplied);
}

void TTesselCustomImage::PaintBuffer(const TRect& ClipRect) {
  if (!FBuffer) return;
  // The background goes down first, then the squares inside the bitmap, then the level blended
  // over them, so transparent document pixels show the squares.
  PaintBackground(ClipRect);
  PaintSquares(ClipRect);
  const TTesselParallelMode mode = PaintParallelMode(ClipRect);
  WithProjectionLevel(ClipRect, [&](TTesselBitmap& Level, bool Premultiplied) {
    TTesselStretchTransferParams params;
    params.DstRect = FCachedBitmapRect;
    params.DstClip = ClipRect;
    params.SrcRect = Level.BoundsRect();
    params.CombineCallBack = CompositeLineProcs(Level.ColorFormat(), TTesselColorFormat::RGBA8,
                                                Premultiplied ? TTesselBlendMode::BlendPreMult : TTesselBlendMode::Blend);
    // This view's own scale decides the sampling, as it decides the repaint areas
    // (ViewAreaOf); another view's scale must not.
    params.Magnification = FScale >= 1;
    StretchTransferTiled(*FBuffer, Level, params, mode);
  });
  if (FOnPaintBuffer) FOnPaintBuffer(this);
}

void TTesselCustomImage::PaintBackground(const TRect& ClipRect) {
  // FillRectUnclipped blends a non-opaque background over the buffer's previous pixels rather than
  // replacing them.
  if (!FBuffer || ClipRect.IsEmpty()) return;
  TTesselBackBufferHelper::FillRectUnclipped(*FBuffer, ClipRect.Left, ClipRect.Top, ClipRect.Right, ClipRect.Bottom,
                                             FBackgroundColor);
}

void TTesselCustomImage::PaintSquares(const TRect& ClipRect) {
  const TRect d = IntersectRect(ClipRect, FCachedBitmapRect);
  if (!FBuffer || d.IsEmpty()) return;
  // The squares are anchored at the bitmap's rounded offset, so they move with the image when it
  // scrolls.
  const uint32_t ox = static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(FOffsetHorz)));
  const uint32_t oy = static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(FOffsetVert)));
  const uint32_t s = static_cast<uint32_t>(FSquaresCheckSize);
  // Column parities are computed once per call, into a per-thread vector that is reused between
  // paints.
  thread_local std::vector<uint8_t> parities;
  parities.resize(size_t(d.Width()) + 1);
  // With size 3 and offset 0, columns 0..7 have parity 0 and columns 8..15 parity 1.
  for (int32_t x = d.Left; x < d.Right; ++x) parities[x - d.Left] = ((uint32_t(x) - ox) >> s) & 1;
  uint32_t colours[2];
  std::memcpy(&colours[0], &FSquaresForegroundColor, 4);
  std::memcpy(&colours[1], &FSquaresBackgroundColor, 4);
  for (int32_t y = d.Top; y < d.Bottom; ++y) {
    const uint8_t b = ((uint32_t(y) - oy) >> s) & 1;
    auto* p = reinterpret_cast<uint32_t*>(FBuffer->GetPixelPtr(d.Left, y));
    // Cells whose row and column parities agree get the foreground colour, and the others get the
    // background colour.
    for (int32_t i = 0; i < d.Width(); ++i) p[i] = colours[parities[i] != b];
  }
}

void TTesselCustomImage::PaintOverlays(const TRect& ClipRect) {
  if (FOverlays) FOverlays->Paint(this, ClipRect);
}

void TTesselCustomImage::Resize() {
  // The projection is recreated only when the document's size no longer matches its top level.
  if (FDocument && FProjection &&
      (FDocument->Width() != FProjection->TopLevelWidth() || FDocument->Height() != FProjection->TopLevelHeight())) {
    // The worker renders into the projection: it must be idle while it is replaced.
    const bool started = FRebuildQueue->Started();
    FRebuildQueue->Stop();
    FRenderJob = 0;
    CreateProjection();
    if (started) FRebuildQueue->Start();
  }
  TTesselImageBox::Resize();
}

void TTesselCustomImage::mousePressEvent(QMouseEvent* Event) {
  // A press gives the widget focus when AutoFocus is set.
  if (HasOption(TTesselImageBoxOption::AutoFocus)) SafeSetFocus();
  const QPointF p = Event->position();
  // Positions are rounded to whole control pixels.
  if (FOnMouseDown)
    FOnMouseDown(this, Event->button(), Event->modifiers(), int32_t(std::lround(p.x())), int32_t(std::lround(p.y())));
}

void TTesselCustomImage::mouseMoveEvent(QMouseEvent* Event) {
  const QPointF p = Event->position();
  if (FOnMouseMove) FOnMouseMove(this, Event->modifiers(), int32_t(std::lround(p.x())), int32_t(std::lround(p.y())));
}

void TTesselCustomImage::mouseReleaseEvent(QMouseEvent* Event) {
  const QPointF p = Event->position();
  if (FOnMouseUp)
    FOnMouseUp(this, Event->button(), Event->modifiers(), int32_t(std::lround(p.x())), int32_t(std::lround(p.y())));
}

void TTesselCustomImage::enterEvent(QEnterEvent* Event) {
  // The handler runs before the base class does.
  if (FOnMouseEnter) FOnMouseEnter(this);
  TTesselImageBox::enterEvent(Event);
}

void TTesselCustomImage::leaveEvent(QEvent* Event) {
  if (FOnMouseLeave) FOnMouseLeave(this);
  TTesselImageBox::leaveEvent(Event);
}

}  // namespace velvorin
