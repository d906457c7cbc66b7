#pragma once
// The Navigator's picture of a whole document, drawn on a worker thread of its own:
// a request takes a snapshot of the document's layers (tiles shared copy-on-write,
// under the pixel gate, unpainted tiles left unpainted) and the worker renders it
// through a projection at the picture's scale, which starts with what the document's
// window has rendered (its small levels), so mostly only a small level is reduced.
// A large document is rendered through its full-size levels without keeping them. A newer request replaces one still
// waiting, so a burst of changes renders once. The worker hands each picture to the main thread without waiting for it,
// so stopping it never waits on the main thread (and a main thread that waits for the worker can never hold it up).
//
// Threads: Request, Reset and the destructor on the main thread.
#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "tessel/Types.h"

namespace velvorin {

class TTesselDocument;
class TTesselImageProjection;
class TDocumentData;

// The whole document drawn into a picture of exactly Size (transparent parts show
// the checkerboard), through a tile pyramid level near that scale.
QImage RenderDocumentPicture(TTesselDocument& Document, TSize Size);
// The same through Projection (of the document to draw), whose rendered levels serve.
QImage RenderDocumentPicture(TTesselImageProjection& Projection, TSize Size);
// The picture's size for a document inside Bound: the document fitted, never enlarged.
TSize DocumentPictureSize(int32_t Width, int32_t Height, TSize Bound);

class TDocumentPreview : public QObject {
  Q_OBJECT
 public:
  TDocumentPreview();
  ~TDocumentPreview() override;

  // Queues a picture of the document as it is now, of DocumentPictureSize(Bound).
  // Shown: the projection the document's window shows it through (null: none), whose
  // rendered tiles the picture starts with.
  void Request(int32_t DocumentID, TDocumentData& Data, TSize Bound, TTesselImageProjection* Shown = nullptr);
  // Drops a waiting request (the one being drawn is delivered, then ignored).
  void Reset();
  // Waits until no request waits or runs (tests and the bench).
  void WaitIdle();
  int Rendered() const { return FRendered; }

  std::function<void(int32_t DocumentID, const QImage& Picture)> OnReady;

 private:
  struct TJob {
    int32_t DocumentID = -1;
    uint64_t Generation = 0;
    std::shared_ptr<TTesselDocument> Snapshot;
    // Over Snapshot; released before it.
    std::shared_ptr<TTesselImageProjection> Projection;
    TSize Size{0, 0};
  };
  void Run();

  std::mutex FLock;
  std::condition_variable FWake;
  std::optional<TJob> FWaiting;
  bool FClosing = false;
  bool FBusy = false;
  uint64_t FGeneration = 0;
  int FRendered = 0;
  std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
  std::thread FWorker;
};

}  // namespace velvorin
