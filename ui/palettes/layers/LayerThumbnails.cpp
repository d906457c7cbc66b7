#include "ui/palettes/layers/LayerThumbnails.h"

#include <algorithm>
#include <cmath>

#include "document/LayerAccess.h"
#include "platform/Thread.h"
#include "tessel/BackBuffer.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"
#include "ui/controls/TransparencyGrid.h"

namespace velvorin {

TPreviewGeometry PreviewGeometry(int32_t DocumentWidth, int32_t DocumentHeight, TSize Bound) {
  TPreviewGeometry result;
  if (DocumentWidth <= 0 || DocumentHeight <= 0 || Bound.Width <= 0 || Bound.Height <= 0) return result;
  // The side that reaches its edge of the bound first fills it: with a square bound that
  // is the longer side, with the Layers palette's wide bound a 3:2 document fills the
  // height instead of being cut off at the bottom.
  result.Scale = float(std::min(double(Bound.Width) / DocumentWidth, double(Bound.Height) / DocumentHeight));
  // Rounded up, but not for the last bit of a single-precision scale (200 x 0.1f is 20).
  auto up = [&](int32_t Side) { return int32_t(std::ceil(double(Side) * result.Scale - 1e-4)); };
  result.Size.Width = std::clamp(up(DocumentWidth), 0, Bound.Width);
  result.Size.Height = std::clamp(up(DocumentHeight), 0, Bound.Height);
  return result;
}

QImage RenderLayerThumbnailJob(const TLayerThumbnailJob& Job) {
  const TPreviewGeometry geometry = PreviewGeometry(Job.DocumentWidth, Job.DocumentHeight, Job.Bound);
  if (geometry.Size.Width <= 0 || geometry.Size.Height <= 0 || geometry.Scale <= 0 || !Job.Snapshot) return {};
  TTesselBackBuffer buffer;
  buffer.SetSize(geometry.Size.Width, geometry.Size.Height, TTesselColorFormat::RGBA8);
  const uint32_t black = 0xFF000000u;
  for (int32_t y = 0; y < buffer.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(buffer.GetScanLine(y));
    std::fill(row, row + buffer.Width(), black);
  }
  if (Job.Grid) FillTransparencyGrid(buffer, TTransparencyGridSize::Small, TTransparencyGridColor::Light);
  TTesselBitmap& layer = *Job.Snapshot;
  if (!layer.Empty()) {
    TRect target{int32_t(std::floor(Job.Location.Left * geometry.Scale)),
                 int32_t(std::floor(Job.Location.Top * geometry.Scale)),
                 int32_t(std::ceil(Job.Location.Right * geometry.Scale)),
                 int32_t(std::ceil(Job.Location.Bottom * geometry.Scale))};
    // A layer of a few pixels still shows.
    if (target.Right - target.Left < 4) target.Right = target.Left + 4;
    if (target.Bottom - target.Top < 4) target.Bottom = target.Top + 4;
    TTesselStretchTransferParams params;
    params.DstRect = target;
    params.DstClip = buffer.BoundsRect();
    params.SrcRect = layer.BoundsRect();
    params.CombineCallBack =
        CompositeLineProcs(layer.ColorFormat(), TTesselColorFormat::RGBA8, TTesselBlendMode::Blend);
    params.Magnification = false;
    StretchTransferTiled(buffer, layer, params, TTesselParallelMode::SingleThreaded);
  }
  QImage image(buffer.Width(), buffer.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < buffer.Height(); ++y) {
    auto* from = reinterpret_cast<const uint32_t*>(buffer.GetScanLine(y));
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int32_t x = 0; x < buffer.Width(); ++x) {
      const bool edge = x == 0 || y == 0 || x == buffer.Width() - 1 || y == buffer.Height() - 1;
      // The picture is opaque; a black frame around it.
      to[x] = edge ? black : (from[x] | black);
    }
  }
  return image;
}

namespace {

// A snapshot of the layer's tiles, drawn as if opaque and Normal.
std::shared_ptr<TTesselBitmap> SnapshotOf(TDocumentData& Data, TPixelLayer& Layer) {
  auto snapshot = std::make_shared<TTesselBitmap>();
  {
    // Between two of a stroke's dabs, never inside one.
    const std::lock_guard gate(Data.Data()->PixelGate());
    // With the layer's fill colour: its unpainted tiles stay unpainted in the copy.
    snapshot->SetFillColor(Layer.Pixel()->FillColor());
    snapshot->Assign(Layer.Pixel());
  }
  snapshot->SetBlendMode(TTesselBlendMode::Blend);
  snapshot->SetMasterAlpha(255);
  return snapshot;
}

}  // namespace

bool MakeLayerThumbnailJob(TDocumentData& Data, TPixelLayer& Layer, TSize Bound, TLayerThumbnailJob& Job) {
  if (Layer.Style() != TLayerStyle::Pixel || !Layer.Pixel()) return false;
  Job.Snapshot = SnapshotOf(Data, Layer);
  Job.Location = Layer.Location();
  Job.DocumentWidth = Data.Width();
  Job.DocumentHeight = Data.Height();
  // The background shows no checkerboard unless it is empty.
  Job.Grid = !Layer.IsBackground() || Layer.Pixel()->Empty();
  Job.Bound = Bound;
  return true;
}

QImage RenderLayerThumbnail(TDocumentData& Data, TPixelLayer& Layer, TSize Bound) {
  TLayerThumbnailJob job;
  return MakeLayerThumbnailJob(Data, Layer, Bound, job) ? RenderLayerThumbnailJob(job) : QImage();
}

TLayerThumbnails::TLayerThumbnails() {
  FWorker = std::thread([this] { Run(); });
}

TLayerThumbnails::~TLayerThumbnails() {
  *FAlive = false;
  {
    std::lock_guard lock(FLock);
    FClosing = true;
    FJobs.clear();
  }
  FWake.notify_all();
  if (FWorker.joinable()) FWorker.join();
}

QImage TLayerThumbnails::Get(int32_t DocumentID, TDocumentData* Data, int32_t LayerID, TSize Bound) {
  TEntry& entry = FEntries[{DocumentID, LayerID}];
  if (!(entry.Bound == Bound)) {
    // Another size: the picture under way, if any, is of the old size and is dropped.
    entry.Valid = false;
    if (entry.Pending) {
      entry.Pending = false;
      --FPending;
      ++entry.Generation;
    }
  }
  if (entry.Valid || entry.Pending || !Data || !Data->Layer()) return entry.Image;
  TPixelLayer* layer = Data->Layer()->GetByID(LayerID);
  TLayerThumbnailJob job;
  if (!layer || !MakeLayerThumbnailJob(*Data, *layer, Bound, job)) return entry.Image;
  job.DocumentID = DocumentID;
  job.LayerID = LayerID;
  job.Generation = ++entry.Generation;
  entry.Bound = Bound;
  entry.Pending = true;
  ++FPending;
  {
    std::lock_guard lock(FLock);
    FJobs.push_back(std::move(job));
  }
  FWake.notify_one();
  return entry.Image;
}

void TLayerThumbnails::Invalidate(int32_t DocumentID, int32_t LayerID) {
  const auto it = FEntries.find({DocumentID, LayerID});
  if (it == FEntries.end()) return;
  it->second.Valid = false;
  if (it->second.Pending) {
    // The picture under way shows the layer before the change: it is dropped.
    it->second.Pending = false;
    --FPending;
    ++it->second.Generation;
  }
}

void TLayerThumbnails::Clear(int32_t DocumentID) {
  for (auto it = FEntries.begin(); it != FEntries.end();)
    if (it->first.first == DocumentID) {
      if (it->second.Pending) --FPending;
      it = FEntries.erase(it);
    } else {
      ++it;
    }
}

void TLayerThumbnails::Clear() {
  FEntries.clear();
  FPending = 0;
}

void TLayerThumbnails::Run() {
  for (;;) {
    TLayerThumbnailJob job;
    {
      std::unique_lock lock(FLock);
      FWake.wait(lock, [this] { return FClosing || !FJobs.empty(); });
      if (FClosing) return;
      job = std::move(FJobs.front());
      FJobs.pop_front();
    }
    QImage image;
    try {
      image = RenderLayerThumbnailJob(job);
    } catch (...) {
      // A picture that cannot be drawn stays away; the row keeps its placeholder.
    }
    job.Snapshot.reset();
    std::weak_ptr<std::atomic<bool>> alive = FAlive;
    Queue([this, alive, document = job.DocumentID, layer = job.LayerID, generation = job.Generation,
           image = std::move(image)]() mutable {
      if (const auto flag = alive.lock(); flag && *flag) Deliver(document, layer, generation, std::move(image));
    });
  }
}

void TLayerThumbnails::Deliver(int32_t DocumentID, int32_t LayerID, uint64_t Generation, QImage Image) {
  const auto it = FEntries.find({DocumentID, LayerID});
  if (it == FEntries.end() || !it->second.Pending || it->second.Generation != Generation) return;
  it->second.Pending = false;
  --FPending;
  it->second.Valid = true;
  it->second.Image = std::move(Image);
  ++FRendered;
  if (OnReady) OnReady(DocumentID, LayerID);
}

void TLayerThumbnails::WaitIdle() {
  WaitServing([this] { return FPending == 0; });
}

}  // namespace velvorin
