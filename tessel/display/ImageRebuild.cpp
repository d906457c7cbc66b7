#include "tessel/display/ImageRebuild.h"

#include <exception>
#include <mutex>

#include "platform/Thread.h"
#include "tessel/Logger.h"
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
  FQueue = std::make_unique<TTesselThreadedQueue<TTesselImageRebuildJob>>();
  FThread = std::thread([this] { Execute(); });
}

void TTesselImageRebuildQueue::Stop() {
  if (!FQueue) return;
  FQueue->Close();  // queued jobs and their snapshots are dropped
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

// Rebuild thread. A failing job is logged and the next one runs, so Stop never waits
// for a worker that is gone.
void TTesselImageRebuildQueue::Execute() {
  for (;;) {
    TTesselImageRebuildJob job;
    if (FQueue->Dequeue(job) != TWaitResult::wrSignaled) break;
    try {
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
