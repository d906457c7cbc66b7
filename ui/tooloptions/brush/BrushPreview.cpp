/*
 * Paints brush-stroke previews on a worker thread and hands each picture to the main thread.
 * Request stores the newest request under FLock and starts the worker lazily. Run waits on FWake,
 * takes the pending request and paints it outside the lock with one paint engine, which it creates
 * the first time it paints. It then counts the picture and queues it for delivery. Stop sets
 * FStopping, drops FAlive so that deliveries still queued find an expired weak pointer, wakes the
 * worker and joins it. Paint strokes an S-curve across a white document of its own, at least 16
 * pixels on each side.
 */
#include "ui/tooloptions/brush/BrushPreview.h"

#include <cmath>
#include <vector>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintSettings.h"
#include "platform/Thread.h"
#include "presets/previews/PresetPreviewGenerator.h"
#include "services/Log.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

using Log = TLog<TBrushPreview>;

// The page the stroke is painted on, as a picture.
QImage LayerPicture(TTesselBitmap& Bitmap) {
  const int width = Bitmap.Width(), height = Bitmap.Height();
  // The buffer holds the whole bitmap at its own bytes per pixel; a bitmap with no pixels skips
  // ReadRect, and the loops below then do nothing.
  std::vector<uint8_t> pixels(size_t(width) * height * Bitmap.Bpp());
  if (!pixels.empty()) TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, width, height, pixels.data());
  QImage picture(width, height, QImage::Format_RGB32);
  const int bpp = Bitmap.Bpp();
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &pixels[(size_t(y) * width + x) * bpp];
      line[x] = qRgb(p[2], p[1], p[0]);  // B, G, R in memory
    }
  }
  return picture;
}

}  // namespace

TBrushPreview::TBrushPreview(TDone Done) : FDone(std::move(Done)) {}

TBrushPreview::~TBrushPreview() { Stop(); }

void TBrushPreview::Request(const TBrushPreviewRequest& Value) {
  std::lock_guard lock(FLock);
  if (FStopping) return;
  // Overwriting FPending drops any request the worker has not taken yet, so a burst of requests
  // paints only the last one.
  FPending = Value;
  // The thread is started under FLock, so two first requests from different threads cannot start
  // two workers; after Stop, FStopping returns before this line.
  if (!FWorker.joinable()) FWorker = std::thread([this] { Run(); });
  FWake.notify_one();
}

void TBrushPreview::Stop() {
  {
    std::lock_guard lock(FLock);
    FStopping = true;
    // Resetting FAlive expires the weak pointers that queued deliveries captured, so pictures
    // still waiting in the queue never reach FDone after Stop.
    FAlive.reset();
    FWake.notify_one();
  }
  // The join happens outside the lock because the worker needs FLock to see FStopping and to
  // record its count.
  if (FWorker.joinable()) FWorker.join();
}

int TBrushPreview::Painted() const {
  std::lock_guard lock(FLock);
  return FPainted;
}

std::thread::id TBrushPreview::PaintThread() const {
  std::lock_guard lock(FLock);
  return FPaintThread;
}

QImage TBrushPreview::Paint(TPaintCore& Engine, const TBrushPreviewRequest& Value) {
  // Each side is at least 16 pixels; for example, a requested 0×0 size paints on a 16×16 page.
  const int width = std::max(16, Value.Size.width()), height = std::max(16, Value.Size.height());
  TDocumentData document("", width, height, 72, TTesselColorMode::RGB8, "Preview", 10, false, "Velvorin");
  if (!document.Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()))
    return {};
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  // Preview strokes add no undo step and do not grow the layer past the page.
  settings.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  settings.Options.Exclude(TPaintCorePaintSettingsOption::ExpandLayer);
  settings.Document = &document;
  settings.BrushSettings = Value.Settings;
  // A tip as large as the page would hide the stroke's shape.
  settings.BrushSettings.Size_Size = static_cast<uint16_t>(std::min<int>(Value.Settings.Size_Size, height * 2 / 3));
  settings.ForegroundColor = Value.Color;
  settings.UndoCaption = "Preview";
  // A brush that clones paints from the previews' built-in picture.
  std::unique_ptr<TDocumentData> cloneSource;
  if (NeedsPreviewCloneSource(Engine, settings.BrushSettings)) {
    cloneSource = NewPreviewCloneSource();
    settings.CloneDocument = cloneSource.get();
  }

  std::vector<TPaintCorePaintInput> samples;
  // There are at least 8 steps, and more on wide pages: a width of 240 gives 80 steps, which is 81
  // samples.
  const int steps = std::max(8, width / 3);
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    // x runs from 12 to width − 12, which leaves a 12-pixel margin at each end.
    const double x = 12 + (width - 24) * t;
    // This is one full sine period around the middle line with an amplitude of a fifth of the
    // height; a height of 64 gives y from 19.2 to 44.8.
    const double y = height / 2.0 + std::sin(t * 2 * M_PI) * height / 5.0;
    // Pressure is 0.25 at both ends and 1.0 in the middle of the stroke.
    const double pressure = 0.25 + 0.75 * std::sin(t * M_PI);
    // Coordinates and pressure are passed as 16.16 fixed point, that is, multiplied by 65536.
    samples.push_back(InitPaintInput(TPaintCorePaintSpacing::Default, static_cast<int32_t>(x * 65536),
                                    static_cast<int32_t>(y * 65536), static_cast<int32_t>(pressure * 65536), 0, 0));
  }
  // If StartPainting fails, the page stays white and that picture is still returned.
  if (Engine.StartPainting(settings, samples.front())) {
    for (size_t i = 1; i < samples.size(); ++i) Engine.PaintTo(samples[i]);
    Engine.StopPainting(samples.back());
  }
  return LayerPicture(*document.Layer()->Active()->Pixel());
}

void TBrushPreview::Run() {
  std::unique_ptr<TPaintCore> engine;
  for (;;) {
    TBrushPreviewRequest request;
    std::weak_ptr<int> alive;
    {
      std::unique_lock lock(FLock);
      // The predicate ignores spurious wakeups, and stopping takes priority over a pending
      // request.
      FWake.wait(lock, [this] { return FStopping || FPending.has_value(); });
      if (FStopping) return;
      request = *FPending;
      FPending.reset();
      // alive is copied under the lock, so a picture painted after Stop carries an expired
      // pointer.
      alive = FAlive;
    }
    QImage picture;
    try {
      // The engine is made and initialised on the worker thread and then reused, so only this
      // thread ever drives it.
      if (!engine) {
        engine = std::make_unique<TPaintCore>();
        engine->Initialize();
      }
      picture = Paint(*engine, request);
    } catch (const std::exception& e) {
      Log::Error(e, "The brush preview could not be painted");
    }
    {
      std::lock_guard lock(FLock);
      ++FPainted;
      FPaintThread = std::this_thread::get_id();
    }
    // Queued, not waited for: the main thread may be stopping this worker right now.
    Queue([this, alive, picture] {
      if (!alive.expired() && FDone) FDone(picture);
    });
  }
}

}  // namespace velvorin
