#include "tessel/display/ImageRebuild.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>

#include "platform/Thread.h"
#include "tessel/Logger.h"
#include "tessel/Transfer.h"
#include "tessel/display/Image.h"

namespace velvorin {

std::unique_ptr<TTesselDocument> TTesselImageRebuildJob::Snapshot(TTesselDocument& Document) {
  // Between two of a stroke's dabs, never inside one.
  const std::lock_guard gate(Document.PixelGate());
  auto copy = std::make_unique<TTesselDocument>(nullptr, Document.Width(), Document.Height(), Document.DPI(),
                                                Document.ColorMode());
  copy->Layers()->Assign(Document.Layers());
  copy->Impasto()->Assign(Document.Impasto());
  copy->SetActiveLayer(Document.ActiveLayer());
  return copy;
}

TTesselImageRebuildJob TTesselImageRebuildJob::Create(TTesselDocument* Document, const TRect& InvalidRect,
                                                      TTesselImageRebuildOptions Options) {
  TTesselImageRebuildJob job;
  if (Document) job.Document = Snapshot(*Document);
  job.InvalidRect = InvalidRect;
  job.Options = Options;
  return job;
}

TTesselImageRebuildQueue::~TTesselImageRebuildQueue() { Stop(); }

void TTesselImageRebuildQueue::Start() {
  if (FQueue) return;
  // The waits are on the main thread: they serve the worker's repaint hand-over.
  FClosedEvent = std::make_unique<TTesselEvent>(TTesselEventWaitMode::Synchronize);
  FNoJobsEvent = std::make_unique<TTesselEvent>(TTesselEventWaitMode::Synchronize);
  FNoJobsEvent->SetEvent();
  FJobCount = 0;
  FStopping = false;
  FQueue = std::make_unique<TTesselThreadedQueue<TTesselImageRebuildJob>>();
  FThread = std::thread([this] { Execute(); });
}

void TTesselImageRebuildQueue::Stop() {
  if (!FQueue) return;
  FStopping = true;  // a running render gives up at its next piece
  FQueue->Close();   // queued jobs and their snapshots are dropped
  WaitNoJobs();
  WaitClosed();
  if (FThread.joinable()) FThread.join();
  FQueue.reset();
  FClosedEvent.reset();
  FNoJobsEvent.reset();
}

void TTesselImageRebuildQueue::AddJob(TTesselImageRebuildJob&& Job) {
  if (!FQueue) return;
  if (FJobCount.fetch_add(1) == 0) FNoJobsEvent->ResetEvent();
  if (FQueue->Enqueue(std::move(Job)) != TWaitResult::wrSignaled) JobDone();
}

void TTesselImageRebuildQueue::WaitNoJobs() {
  if (FNoJobsEvent) FNoJobsEvent->WaitFor(TesselInfiniteTimeout);
}

void TTesselImageRebuildQueue::WaitClosed() {
  if (FClosedEvent) FClosedEvent->WaitFor(TesselInfiniteTimeout);
}

void TTesselImageRebuildQueue::JobDone() {
  if (FJobCount.fetch_sub(1) == 1) FNoJobsEvent->SetEvent();
}

// Rebuild thread.
void TTesselImageRebuildQueue::RunJob(TTesselImageRebuildJob& Job) {
  TTesselCustomImage* image = FOwner;
  TTesselImageProjection* projection = image->Projection();
  if (!projection || !Job.Document) return;
  TTesselImageProjectionUserData data;
  data.Document = Job.Document.get();
  data.Format = TTesselColorFormat::RGBA8;
  data.Quality = Job.Quality;
  data.Is16BitMode = false;
  const bool rebuilt = projection->Rebuild(data, Job.InvalidRect, Job.RebuildRect);
  if (rebuilt) image->SetBufferValid(false);
  if (Job.Options & RebuildRepaint) {
    const TRect r = Job.InvalidRect;
    Synchronize([image, r] { image->Repaint(r, TTesselImageCoordinates::Image); });
  }
  if (rebuilt && !(Job.Options & RebuildNoEvent) && image->OnProjectionRebuild()) image->OnProjectionRebuild()(image);
}

std::vector<TRect> TTesselImageRebuildQueue::RenderPieces(const TRect& R, int32_t Level) {
  std::vector<TRect> pieces;
  if (R.IsEmpty()) return pieces;
  const int64_t levelTile = int64_t(TesselTileSize) << std::clamp(Level, 0, 20);
  const int64_t side = std::max<int64_t>(levelTile, PieceSide);
  auto floorTo = [](int64_t V, int64_t Step) { return V >= 0 ? V / Step * Step : -((-V + Step - 1) / Step * Step); };
  auto clamp = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  // Whole tiles of the level: validation renders the tile under each tile-sized step
  // from a piece's corner, so a corner off the tile grid would miss tiles.
  const int64_t left = floorTo(R.Left, levelTile), top = floorTo(R.Top, levelTile);
  const int64_t right = -floorTo(-int64_t(R.Right), levelTile), bottom = -floorTo(-int64_t(R.Bottom), levelTile);
  for (int64_t y = floorTo(top, side); y < bottom; y += side)
    for (int64_t x = floorTo(left, side); x < right; x += side)
      pieces.push_back(TRect{clamp(std::max(x, left)), clamp(std::max(y, top)), clamp(std::min(x + side, right)),
                             clamp(std::min(y + side, bottom))});
  // What the painter looks at first: the middle of the view.
  const int64_t cx = int64_t(R.Left) + R.Right, cy = int64_t(R.Top) + R.Bottom;
  auto distance = [cx, cy](const TRect& P) {
    const int64_t dx = int64_t(P.Left) + P.Right - cx, dy = int64_t(P.Top) + P.Bottom - cy;
    return dx * dx + dy * dy;
  };
  std::stable_sort(pieces.begin(), pieces.end(),
                   [&](const TRect& A, const TRect& B) { return distance(A) < distance(B); });
  return pieces;
}

// Rebuild thread. Each piece is validated under the pyramid's lock, so a paint waits
// for one piece at most; what is done is repainted every few frames, and at the end
// so are the pieces found rendered already (a paint may have shown one as waiting
// that another reader rendered meanwhile).
void TTesselImageRebuildQueue::RunRender(TTesselImageRebuildJob& Job) {
  TTesselCustomImage* image = FOwner;
  const std::weak_ptr<int> alive = Job.Alive;
  const uint64_t id = Job.Id;
  auto handOver = [image, alive, id](const TRect& R, bool Finished) {
    Queue([image, alive, id, R, Finished] {
      if (alive.expired()) return;
      if (Finished) image->RenderFinished(id);
      if (!R.IsEmpty()) image->Repaint(R, TTesselImageCoordinates::Image);
    });
  };
  TRect done, found;
  try {
    TTesselImageProjection* projection = image->Projection();
    if (!projection) return handOver(TRect{}, true);
    TSize levelSize;
    const int32_t level = projection->ServedLevel(Job.Scale, levelSize);
    constexpr auto FlushEvery = std::chrono::milliseconds(25);
    auto flushed = std::chrono::steady_clock::now();
    for (const TRect& piece : RenderPieces(Job.RebuildRect, level)) {
      if (FStopping.load() || image->ViewGeneration() != Job.Generation) break;
      if (projection->RenderCost(Job.Scale, piece) == 0) {
        found = found.IsEmpty() ? piece : UnionRect(found, piece);
        continue;
      }
      projection->Validate(Job.Scale, piece);
      done = done.IsEmpty() ? piece : UnionRect(done, piece);
      if (std::chrono::steady_clock::now() - flushed >= FlushEvery) {
        handOver(done, false);
        done = TRect{};
        flushed = std::chrono::steady_clock::now();
      }
    }
  } catch (...) {
    handOver(Job.RebuildRect, true);
    throw;
  }
  if (!found.IsEmpty()) done = done.IsEmpty() ? found : UnionRect(done, found);
  handOver(done, true);
}

// Rebuild thread. A failing job is logged and the next one runs, so Stop never waits
// for a worker that is gone.
void TTesselImageRebuildQueue::Execute() {
  for (;;) {
    TTesselImageRebuildJob job;
    if (FQueue->Dequeue(job) != TWaitResult::wrSignaled) break;
    try {
      if (job.Render)
        RunRender(job);
      else
        RunJob(job);
    } catch (const std::exception& e) {
      TTesselLogger::Error(&e, "TTesselImageRebuildQueue.Execute");
    } catch (...) {
      TTesselLogger::Error(nullptr, "TTesselImageRebuildQueue.Execute");
    }
    job.Document.reset();
    JobDone();
  }
  FNoJobsEvent->SetEvent();
  FClosedEvent->SetEvent();
}

}  // namespace velvorin
