#pragma once
// The background re-rendering of an image control: requests carry a snapshot of the
// document and the visible rectangle taken on the main thread; one worker thread per
// control renders them into the control's projection, one at a time, and hands the
// repaint to the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "tessel/Document.h"
#include "tessel/ThreadedQueue.h"
#include "tessel/TilePyramid.h"
#include "tessel/Types.h"
#include "tessel/display/Event.h"

namespace velvorin {

class TTesselCustomImage;

enum class TTesselImageRebuildOption : uint8_t { Async, Repaint, NoEvent };
using TTesselImageRebuildOptions = uint8_t;  // bit n = option n

constexpr TTesselImageRebuildOptions RebuildOptionBit(TTesselImageRebuildOption O) {
  return static_cast<TTesselImageRebuildOptions>(1u << static_cast<unsigned>(O));
}
constexpr TTesselImageRebuildOptions RebuildAsync = RebuildOptionBit(TTesselImageRebuildOption::Async);
constexpr TTesselImageRebuildOptions RebuildRepaint = RebuildOptionBit(TTesselImageRebuildOption::Repaint);
constexpr TTesselImageRebuildOptions RebuildNoEvent = RebuildOptionBit(TTesselImageRebuildOption::NoEvent);

struct TTesselImageRebuildJob {
  std::unique_ptr<TTesselDocument> Document;  // snapshot taken when the job is made
  TRect InvalidRect;                          // image coordinates
  TTesselImageRebuildOptions Options = 0;
  // Taken on the main thread with the request: the visible part of the document and
  // the pyramid quality, so the worker never reads the control's geometry.
  TRect RebuildRect;
  TTesselTilePyramidQuality Quality = TTesselTilePyramidQuality::Linear;

  // A render job (made by a paint that left tiles waiting): no snapshot, no invalid
  // rectangle; the worker renders the waiting tiles of RebuildRect as the view at Scale
  // reads them, piece by piece, repaints what is done on the main thread as it goes
  // and gives up when the view it was asked for is gone (another Generation).
  bool Render = false;
  float Scale = 1;
  uint64_t Generation = 0;
  uint64_t Id = 0;
  std::weak_ptr<int> Alive;  // expires with the control; checked on the main thread

  // A snapshot of Document (size, resolution, mode, layers sharing their tiles,
  // lighting, active layer).
  static TTesselImageRebuildJob Create(TTesselDocument* Document, const TRect& InvalidRect,
                                       TTesselImageRebuildOptions Options);
  static std::unique_ptr<TTesselDocument> Snapshot(TTesselDocument& Document);
};

class TTesselImageRebuildQueue {
 public:
  explicit TTesselImageRebuildQueue(TTesselCustomImage* Owner) : FOwner(Owner) {}
  // Stops the worker.
  ~TTesselImageRebuildQueue();
  TTesselImageRebuildQueue(const TTesselImageRebuildQueue&) = delete;
  TTesselImageRebuildQueue& operator=(const TTesselImageRebuildQueue&) = delete;

  void Start();
  // Drops the queued jobs, lets the running one finish (serving its repaint on the
  // main thread meanwhile) and ends the worker. Nothing when not started.
  void Stop();
  bool Started() const { return FQueue != nullptr; }
  void AddJob(TTesselImageRebuildJob&& Job);
  void WaitNoJobs();
  void WaitClosed();
  // A render job's pieces: squares of whole tiles of the level the view reads (at least
  // PieceSide document pixels), covering R grown to whole tiles, the ones nearest its
  // centre first.
  static std::vector<TRect> RenderPieces(const TRect& R, int32_t Level);
  static constexpr int32_t PieceSide = 1024;
  int32_t JobCount() const { return FJobCount.load(); }

 private:
  void Execute();
  void RunJob(TTesselImageRebuildJob& Job);
  void RunRender(TTesselImageRebuildJob& Job);
  void JobDone();

  TTesselCustomImage* FOwner;
  std::unique_ptr<TTesselThreadedQueue<TTesselImageRebuildJob>> FQueue;
  std::unique_ptr<TTesselEvent> FClosedEvent;
  std::unique_ptr<TTesselEvent> FNoJobsEvent;
  std::atomic<int32_t> FJobCount{0};
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};

}  // namespace velvorin
