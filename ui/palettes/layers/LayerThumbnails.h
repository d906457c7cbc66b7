#pragma once
// The pictures of the layers palette's rows: one per (document, layer), kept until
// invalidated, rendered on a worker thread of their own so that a document of many
// large layers never stalls the main thread. A request takes a snapshot of the
// layer's tiles (shared copy-on-write, under the document's pixel gate, so a stroke
// never shows half drawn), the worker scales it into the picture, and the picture is
// handed back to the main thread, which keeps it and reports the row. An
// invalidated row keeps showing its old picture until the new one is there.
//
// The picture of a layer ignores the layer's own blend mode and opacity; layers that
// are not the background show the checkerboard behind them; every layer is drawn at
// least 4 x 4 pixels, framed in black.
//
// Threads: every public operation runs on the main thread; the worker touches only
// its jobs (snapshots) and hands each result over without waiting, so stopping it
// never waits on the main thread.
#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "document/DocumentData.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBitmap;

// The size of a document's picture inside Bound and the scale that gives it: the whole
// document fits, the side that meets the bound first filling it.
struct TPreviewGeometry {
  TSize Size{0, 0};
  float Scale = 0;
};
TPreviewGeometry PreviewGeometry(int32_t DocumentWidth, int32_t DocumentHeight, TSize Bound);

// One picture to render: a snapshot of the layer's tiles and what places it.
struct TLayerThumbnailJob {
  int32_t DocumentID = -1;
  int32_t LayerID = -1;
  uint64_t Generation = 0;
  std::shared_ptr<TTesselBitmap> Snapshot;
  TFloatRect Location{};
  int32_t DocumentWidth = 0, DocumentHeight = 0;
  bool Grid = true;
  TSize Bound{0, 0};
};
// The job of a pixel layer (its snapshot taken now); false for any other layer.
bool MakeLayerThumbnailJob(TDocumentData& Data, TPixelLayer& Layer, TSize Bound, TLayerThumbnailJob& Job);
QImage RenderLayerThumbnailJob(const TLayerThumbnailJob& Job);

// Renders a layer's picture at once on the calling thread (the worker's step; also
// for tests). Layer must belong to Data; null picture for anything but pixel layers.
QImage RenderLayerThumbnail(TDocumentData& Data, TPixelLayer& Layer, TSize Bound);

class TLayerThumbnails : public QObject {
  Q_OBJECT
 public:
  TLayerThumbnails();
  ~TLayerThumbnails() override;

  // The picture of the layer, or a null image while none was rendered yet. A missing
  // or outdated picture is requested (once); OnReady reports its arrival.
  QImage Get(int32_t DocumentID, TDocumentData* Data, int32_t LayerID, TSize Bound);
  // The next Get renders the layer again; nothing when it has no picture.
  void Invalidate(int32_t DocumentID, int32_t LayerID);
  void Clear(int32_t DocumentID);
  void Clear();
  // Waits until every requested picture arrived (tests and the bench).
  void WaitIdle();
  int Rendered() const { return FRendered; }

  std::function<void(int32_t DocumentID, int32_t LayerID)> OnReady;

 private:
  struct TEntry {
    QImage Image;
    TSize Bound{0, 0};
    uint64_t Generation = 0;
    bool Valid = false;
    bool Pending = false;
  };
  using TKey = std::pair<int32_t, int32_t>;

  void Run();
  void Deliver(int32_t DocumentID, int32_t LayerID, uint64_t Generation, QImage Image);

  std::map<TKey, TEntry> FEntries;
  int FRendered = 0;
  int FPending = 0;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TLayerThumbnailJob> FJobs;
  bool FClosing = false;
  std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
  std::thread FWorker;
};

}  // namespace velvorin
