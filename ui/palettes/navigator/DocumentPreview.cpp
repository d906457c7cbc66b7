/*
 * Draws a whole document into a small opaque picture and produces those pictures on a worker
 * thread. DocumentPictureSize fits the document into a bound without enlarging it.
 * RenderDocumentPicture stretches a tile pyramid level of a projection over a checkerboard.
 * TDocumentPreview ties the two together: Request snapshots the document and stores at most one
 * waiting job under FLock, and Run takes that job, renders it outside the lock and hands the
 * result over with Queue. FGeneration is raised by both Request and Reset, and it decides whether
 * a delivered picture still counts.
 */
#include "ui/palettes/navigator/DocumentPreview.h"

#include <cmath>

#include "document/DocumentData.h"
#include "platform/Scope.h"
#include "platform/Thread.h"
#include "tessel/BackBuffer.h"
#include "tessel/Composite.h"
#include "tessel/ImageProjection.h"
#include "tessel/TilePyramid.h"
#include "tessel/Transfer.h"
#include "tessel/display/ImageRebuild.h"
#include "ui/controls/TransparencyGrid.h"

namespace velvorin {

TSize DocumentPictureSize(int32_t Width, int32_t Height, TSize Bound) {
  // A zero size is the "nothing to draw" answer, and Request checks for it.
  if (Width <= 0 || Height <= 0 || Bound.Width <= 0 || Bound.Height <= 0) return {0, 0};
  // The smaller ratio wins, and the cap at 1 stops enlarging. Example: 4000x2000 in a 200x150
  // bound gives ratios 0.05 and 0.075, so the scale is 0.05 and the picture is 200x100.
  const double scale = std::min({double(Bound.Width) / Width, double(Bound.Height) / Height, 1.0});
  // Each side is kept at least one pixel: 10000x1 in 100x100 gives scale 0.01 and a height of
  // floor(0.01) = 0, which becomes 1.
  return {std::max(1, int32_t(std::floor(Width * scale))), std::max(1, int32_t(std::floor(Height * scale)))};
}

QImage RenderDocumentPicture(TTesselDocument& Document, TSize Size) {
  // The projection lives only for this call, so nothing it renders is kept.
  TTesselImageProjection projection(&Document, TTesselColorFormat::RGBA8, TTesselTilePyramidQuality::Linear);
  return RenderDocumentPicture(projection, Size);
}

QImage RenderDocumentPicture(TTesselImageProjection& Projection, TSize Size) {
  const TTesselDocument* document = Projection.UserData().Document;
  if (!document || Size.Width <= 0 || Size.Height <= 0 || document->Width() <= 0 || document->Height() <= 0) return {};
  TTesselBackBuffer buffer;
  buffer.SetSize(Size.Width, Size.Height, TTesselColorFormat::RGBA8);
  // The checkerboard goes in first, so transparent document pixels blend over it.
  FillTransparencyGrid(buffer, TTransparencyGridSize::Small, TTransparencyGridColor::Light);
  // The scale comes from the widths alone, because DocumentPictureSize applies one factor to both
  // sides (4000 to 200 gives 0.05).
  const float scale = float(double(Size.Width) / document->Width());
  Projection.SetUseLevels(true);
  const TRect whole{0, 0, document->Width(), document->Height()};
  Projection.Validate(scale, whole);
  bool premultiplied = false;
  // TileManager reports whether the level's pixels are premultiplied, and that choice selects the
  // blend mode below.
  TTesselTileManager* manager = Projection.TileManager(scale, PyramidKeepLocked, premultiplied);
  {
    // The block confines the pyramid lock to the transfer; the copy into the QImage runs after it
    // is released.
    TLockScope lock(*Projection.Pyramid(), TLockHeld{});
    TTesselBitmap level(manager);
    TTesselStretchTransferParams params;
    params.DstRect = buffer.BoundsRect();
    params.DstClip = buffer.BoundsRect();
    params.SrcRect = level.BoundsRect();
    params.CombineCallBack =
        CompositeLineProcs(level.ColorFormat(), TTesselColorFormat::RGBA8,
                           premultiplied ? TTesselBlendMode::BlendPreMult : TTesselBlendMode::Blend);
    params.Magnification = false;
    StretchTransferTiled(buffer, level, params, TTesselParallelMode::SingleThreaded);
  }
  QImage image(buffer.Width(), buffer.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < buffer.Height(); ++y) {
    auto* from = reinterpret_cast<const uint32_t*>(buffer.GetScanLine(y));
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Alpha is forced to full, so the QImage is opaque; the checkerboard already stands where the
    // document was transparent.
    for (int32_t x = 0; x < buffer.Width(); ++x) to[x] = from[x] | 0xFF000000u;
  }
  return image;
}

TDocumentPreview::TDocumentPreview() {
  // The worker starts with the object and runs until the destructor stops it.
  FWorker = std::thread([this] { Run(); });
}

TDocumentPreview::~TDocumentPreview() {
  *FAlive = false;
  {
    std::lock_guard lock(FLock);
    // The flag is set under the lock, so the worker's wait predicate sees it; the waiting job is
    // dropped rather than drawn.
    FClosing = true;
    FWaiting.reset();
  }
  FWake.notify_all();
  // The worker never waits for the main thread: joining it cannot hang.
  if (FWorker.joinable()) FWorker.join();
}

void TDocumentPreview::Request(int32_t DocumentID, TDocumentData& Data, TSize Bound, TTesselImageProjection* Shown) {
  TJob job;
  job.DocumentID = DocumentID;
  job.Size = DocumentPictureSize(Data.Width(), Data.Height(), Bound);
  // An empty document or an empty bound requests nothing.
  if (job.Size.Width <= 0) return;
  job.Snapshot = TTesselImageRebuildJob::Snapshot(*Data.Data());
  // What the window has rendered already is shared, not drawn again: the picture
  // mostly comes from the small levels the window keeps.
  if (Shown && Shown->Pyramid() && Shown->Pyramid()->Width() == job.Snapshot->Width() &&
      Shown->Pyramid()->Height() == job.Snapshot->Height())
    job.Projection = std::make_shared<TTesselImageProjection>(job.Snapshot.get(), Shown);
  else
    job.Projection = std::make_shared<TTesselImageProjection>(job.Snapshot.get(), TTesselColorFormat::RGBA8,
                                                              TTesselTilePyramidQuality::Linear);
  {
    std::lock_guard lock(FLock);
    // The generation is taken under the same lock that Run and the delivery check use.
    job.Generation = ++FGeneration;
    // A request still waiting is replaced: it would show an older state.
    FWaiting = std::move(job);
  }
  FWake.notify_one();
}

void TDocumentPreview::Reset() {
  std::lock_guard lock(FLock);
  FWaiting.reset();
  // Raising the generation makes the picture now being drawn fail its delivery check.
  ++FGeneration;
}

void TDocumentPreview::WaitIdle() {
  WaitServing([this] {
    std::lock_guard lock(FLock);
    // FBusy covers the job that Run has already taken out of FWaiting, so the two flags together
    // mean idle.
    return !FWaiting && !FBusy;
  });
}

void TDocumentPreview::Run() {
  for (;;) {
    TJob job;
    {
      std::unique_lock lock(FLock);
      FWake.wait(lock, [this] { return FClosing || FWaiting.has_value(); });
      // Closing is checked before the job, so a job still waiting at shutdown is never drawn.
      if (FClosing) return;
      job = std::move(*FWaiting);
      FWaiting.reset();
      // FBusy is set in the same lock that empties FWaiting, so WaitIdle never sees a moment with
      // neither.
      FBusy = true;
    }
    QImage picture;
    try {
      picture = RenderDocumentPicture(*job.Projection, job.Size);
    } catch (...) {
      // A picture that cannot be drawn stays away; the navigator keeps the last one.
    }
    // The projection is released before the snapshot it draws from.
    job.Projection.reset();
    job.Snapshot.reset();
    std::weak_ptr<std::atomic<bool>> alive = FAlive;
    // The delivery holds only a weak reference to FAlive, so after the destructor it finds no
    // flag, or a false one.
    Queue([this, alive, id = job.DocumentID, generation = job.Generation, picture = std::move(picture)] {
      const auto flag = alive.lock();
      if (!flag || !*flag) return;
      {
        std::lock_guard lock(FLock);
        if (generation != FGeneration) return;  // reset or replaced meanwhile
      }
      // Accepted deliveries are counted even when the picture is null; only OnReady skips those.
      ++FRendered;
      if (OnReady && !picture.isNull()) OnReady(id, picture);
    });
    {
      std::lock_guard lock(FLock);
      FBusy = false;
    }
    // FBusy is cleared only after the delivery is queued, and this wakes WaitIdle.
    NotifyWaiters();
  }
}

}  // namespace velvorin
