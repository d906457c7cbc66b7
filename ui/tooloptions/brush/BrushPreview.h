#pragma once
// The Brush palette's live preview: a worker thread paints a stroke of the active
// variant's settings with a paint engine and a small document of its own, and hands
// the picture to the main thread. Requests replace each other (only the newest is
// painted). The worker never waits for the main thread: it queues the picture and
// goes on, so stopping it from the main thread cannot deadlock.
#include <QImage>
#include <QSize>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "paintcore/BrushSettings.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TPaintCore;

struct TBrushPreviewRequest {
  TPaintCoreBrushSettings Settings = DefaultBrushSettings();
  TColorRGB8 Color{0, 0, 0};
  QSize Size{240, 64};
};

class TBrushPreview {
 public:
  // Called on the main thread with each finished picture.
  using TDone = std::function<void(const QImage& Picture)>;

  explicit TBrushPreview(TDone Done);
  // Stops the worker.
  ~TBrushPreview();
  TBrushPreview(const TBrushPreview&) = delete;
  TBrushPreview& operator=(const TBrushPreview&) = delete;

  // Any thread. Starts the worker on the first request.
  void Request(const TBrushPreviewRequest& Value);
  // Waits for the worker to end; the pictures it queued and not yet delivered are dropped.
  void Stop();
  // How many pictures were painted, and on which thread the last one was.
  int Painted() const;
  std::thread::id PaintThread() const;

  // The stroke itself: an S-curve across a white page with the pressure rising and
  // falling, painted by Engine (which must be initialised). Any thread; Engine is used
  // by one thread at a time.
  static QImage Paint(TPaintCore& Engine, const TBrushPreviewRequest& Value);

 private:
  void Run();

  TDone FDone;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::optional<TBrushPreviewRequest> FPending;
  bool FStopping = false;
  int FPainted = 0;
  std::thread::id FPaintThread;
  std::thread FWorker;
  // Pictures queued for the main thread arrive only while the preview lives.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
