/*
 * Traces the border between selected and unselected mask pixels into horizontal and vertical
 * segments and animates it as marching ants. TraceMaskOutline walks the mask row by row with
 * TRowRuns and gives each selected run, with the rows above and below, to TOutlineBuilder.
 * TTesselMarchingAnts runs the trace on its own thread and stores segments and scaled points under
 * FPointsLock. A generation counter marks results made stale by a later mask change. Paints draw
 * the stored points at the current phase; timer ticks advance the phase and repaint the selection
 * bounds.
 */
#include "tessel/display/MarchingAnts.h"

#include <climits>
#include <cmath>
#include <exception>

#include "platform/Thread.h"
#include "tessel/EngineNames.h"
#include "tessel/LineClipping.h"
#include "tessel/Logger.h"
#include "tessel/TileManager.h"
#include "tessel/Transfer.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

// Closes every run list; as the end of an unselected run it reaches past any column.
constexpr int32_t RunEnd = INT32_MAX;
constexpr int32_t SegmentBlock = 2048;

// The unselected stretches of row y as a list 0, first selected x, end of that run,
// ..., RunEnd; rows outside the mask are wholly unselected.
class TRowRuns {
 public:
  TRowRuns(TTesselBitmap& Mask, uint16_t Threshold)
      : FMask(Mask), FThreshold(Threshold), FRow(size_t(Mask.Width()) * Mask.Bpp()) {}

  // Even-indexed pairs are unselected runs, odd-indexed pairs selected ones: width 10 with x 3..5
  // selected gives 0, 3, 6, RunEnd. A row starting selected begins 0, 0, an empty unselected run.
  void Scan(int32_t Y, std::vector<int32_t>& List) {
    List.clear();
    List.push_back(0);
    if (Y >= 0 && Y < FMask.Height()) {
      FMask.TileManager()->ReadTileData(0, Y, FMask.Width() - 1, Y, FRow.data(), int64_t(FRow.size()));
      bool last = false;
      for (int32_t x = 0; x < FMask.Width(); ++x) {
        // Strictly above the threshold counts as selected.
        const bool selected = Value(x) > FThreshold;
        if (selected != last) {
          List.push_back(x);
          last = selected;
        }
      }
      // A run still open at the row's end is closed at the width, keeping the pairs complete.
      if (last) List.push_back(FMask.Width());
    }
    List.push_back(RunEnd);
  }

 private:
  uint16_t Value(int32_t X) const {
    // 16-bit masks are read as words, any other depth as one byte per pixel.
    if (FMask.Bpp() == 2) return reinterpret_cast<const uint16_t*>(FRow.data())[X];
    return FRow[size_t(X)];
  }
  TTesselBitmap& FMask;
  uint16_t FThreshold;
  std::vector<uint8_t> FRow;
};

class TOutlineBuilder {
 public:
  // One slot per column edge 0..Width, holding the top y of a vertical edge still open there, or
  // -1.
  explicit TOutlineBuilder(int32_t Width) : FVertSegs(size_t(Width) + 1, -1) {}

  // Emits the part of selected run [S,E) bordering unselected runs of the neighbouring row as
  // edges at height H: [3,6) under unselected [0,4) gives 3..4; runs that only touch an end give
  // nothing.
  void RunEdges(int32_t S, int32_t E, const std::vector<int32_t>& Row, int32_t H, bool Open) {
    for (size_t i = 0; i + 1 < Row.size(); i += 2) {
      const int32_t a = Row[i], b = Row[i + 1];
      if (a <= S && b >= E)
        AddEdge(S, E, H, Open);
      else if ((S < a && a < E) || (S < b && b < E))
        AddEdge(std::max(a, S), std::min(b, E), H, Open);
    }
  }
  std::vector<TBoundSeg> Take() { return std::move(FSegments); }

 private:
  void AddEdge(int32_t X1, int32_t X2, int32_t H, bool Open) {
    // Each end opens a vertical edge in its column or closes the one waiting there; the closing
    // call's flag becomes that segment's open flag.
    CloseOrOpen(X1, H, !Open);
    CloseOrOpen(X2, H, Open);
    Add(TBoundSeg{X1, H, X2, H, Open, true});
  }
  void CloseOrOpen(int32_t X, int32_t H, bool Flag) {
    int32_t& start = FVertSegs[size_t(X)];
    if (start >= 0) {
      Add(TBoundSeg{X, start, X, H, Flag, true});
      start = -1;
    } else {
      start = H;
    }
  }
  void Add(const TBoundSeg& Seg) {
    if (FSegments.size() == FSegments.capacity()) FSegments.reserve(FSegments.capacity() + SegmentBlock);
    FSegments.push_back(Seg);
  }
  std::vector<int32_t> FVertSegs;
  std::vector<TBoundSeg> FSegments;
};

}  // namespace

std::vector<TBoundSeg> TraceMaskOutline(TTesselBitmap& Mask, uint8_t Threshold) {
  if (Mask.Empty()) return {};
  // Widened through Color8To16Table so it compares against 16-bit values.
  const uint16_t threshold = Mask.Bpp() == 2 ? Color8To16Table[Threshold] : Threshold;
  TRowRuns runs(Mask, threshold);
  TOutlineBuilder builder(Mask.Width());
  std::vector<int32_t> prev, cur, next;
  // A list holds at most width + 3 entries (0, one per change, the closing width, RunEnd), so the
  // scans never reallocate.
  prev.reserve(size_t(Mask.Width()) + 3);
  cur.reserve(prev.capacity());
  next.reserve(prev.capacity());
  // Row -1, and row Height on the last pass, scan as wholly unselected, so the mask's border
  // becomes outline.
  runs.Scan(-1, prev);
  runs.Scan(0, cur);
  for (int32_t y = 0; y < Mask.Height(); ++y) {
    runs.Scan(y + 1, next);
    for (size_t i = 1; i + 1 < cur.size() && cur[i] != RunEnd; i += 2) {
      const int32_t s = cur[i], e = cur[i + 1];
      // Unselected pixels above give top edges at y, flagged open; those below give bottom edges
      // at y + 1.
      builder.RunEdges(s, e, prev, y, true);
      builder.RunEdges(s, e, next, y + 1, false);
    }
    // The current row becomes the previous one; the old previous list is reused for the next scan.
    std::swap(prev, cur);
    std::swap(cur, next);
  }
  return builder.Take();
}

bool MarchingAntWhite(int32_t Cx, int32_t Cy, int32_t K) {
  // Negative coordinates reduce to 0..7 (-1 becomes 7); the sum gives diagonal stripes four pixels
  // wide, and raising K shifts them one pixel.
  const int32_t r = (((Cx % 8) + 8) % 8 + ((Cy % 8) + 8) % 8 + K) % 8;
  return r < 4;
}

TTesselMarchingAnts::TTesselMarchingAnts(TTesselCustomImage* Owner) : FOwner(Owner) {
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(TimerInterval);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerProc(); });
  FTimerValid = true;
  if (Owner && Owner->Overlays()) FOverlay = Owner->Overlays()->Add<TTesselSelectionOverlay>();
}

TTesselMarchingAnts::~TTesselMarchingAnts() {
  // Joined first so the tracer has finished before members go; cleared FTimerValid turns pending
  // Synchronize work into nothing.
  JoinThread();
  FTimerValid = false;
  FTimer->stop();
  delete FOverlay;
  FTimer.reset();
}

void TTesselMarchingAnts::JoinThread() {
  if (FThread.joinable()) FThread.join();
}

int32_t TTesselMarchingAnts::SegmentCount() const {
  std::lock_guard guard(FPointsLock);
  return static_cast<int32_t>(FSegments.size());
}

bool TTesselMarchingAnts::SelectionBusy() const {
  TTesselDocument* document = FOwner ? FOwner->Document() : nullptr;
  return !document || document->Selection()->UpdateCount() != 0;
}

void TTesselMarchingAnts::MaskChanged() {
  InsideUpdate(*this, [&] {
    // A trace already running sees the new generation and leaves its result stale, so the next
    // Rebuild traces again.
    FGeneration.fetch_add(1);
    FSegmentsValid = false;
    FPointsValid = false;
    if (FResetVisibility && !FVisible) FVisible = true;
  });
  Synchronize([this] {
    if (!FTimerValid || !FOwner) return;
    const bool wasEnabled = FTimer->isActive();
    TTesselDocument* document = FOwner->Document();
    const bool valid = document && document->Selection()->Valid();
    if (valid)
      FTimer->start();
    else
      FTimer->stop();
    // Ants that were animating over a vanished selection are erased by a viewport repaint.
    if (wasEnabled && !valid && !FOwner->HasOption(TTesselImageBoxOption::NoSelectionChangedRepaint))
      FOwner->Repaint(FOwner->GetViewportRect(), TTesselImageCoordinates::Viewport);
  });
}

void TTesselMarchingAnts::ScaleChanged() {
  // Segments stay valid, so Rebuild only rescales them.
  InsideUpdate(*this, [&] { FPointsValid = false; });
  Rebuild();
}

void TTesselMarchingAnts::UpdatePoints(float Scale) {
  std::lock_guard guard(FPointsLock);
  FPoints.resize(FSegments.size());
  for (size_t i = 0; i < FSegments.size(); ++i) {
    const TBoundSeg& s = FSegments[i];
    // Corners times scale, rounded down: x 3 at scale 0.3 becomes 0.
    FPoints[i] = TTesselMarchingAntsPoint{int32_t(std::floor(s.x1 * Scale)), int32_t(std::floor(s.y1 * Scale)),
                                          int32_t(std::floor(s.x2 * Scale)), int32_t(std::floor(s.y2 * Scale))};
  }
}

void TTesselMarchingAnts::Rebuild() {
  TTesselDocument* document = FOwner ? FOwner->Document() : nullptr;
  if (!document || !document->Selection()->Valid() || FThreadRunning) return;
  if (FSegmentsValid && FPointsValid) return;
  const float scale = FOwner->Scale();
  if (FSegmentsValid) {
    // Only the scale changed: the stored segments are rescaled here.
    UpdatePoints(scale);
    FPointsValid = true;
    return;
  }
  // Joined before FThread is reassigned; assigning to a joinable std::thread calls std::terminate.
  JoinThread();
  // The tracer holds its own reference, released at the end of Trace.
  TTesselTileManager* mask = TTesselTileManager::Ref(document->Selection()->Mask()->TileManager());
  FThreadRunning = true;
  const uint64_t generation = FGeneration.load();
  FThread = std::thread([this, mask, generation, scale] { Trace(mask, generation, scale); });
}

// Tracer thread: works on its own reference to the mask and publishes the outline at
// once under the points lock, so drawing never sees half-written points.
void TTesselMarchingAnts::Trace(TTesselTileManager* Mask, uint64_t Generation, float Scale) {
  try {
    std::vector<TBoundSeg> segments;
    {
      TTesselBitmap wrapper(Mask);
      segments = TraceMaskOutline(wrapper, 128);
    }
    // Computed outside the lock, so drawing waits only for the swap below.
    std::vector<TTesselMarchingAntsPoint> points(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
      const TBoundSeg& s = segments[i];
      points[i] = TTesselMarchingAntsPoint{int32_t(std::floor(s.x1 * Scale)), int32_t(std::floor(s.y1 * Scale)),
                                           int32_t(std::floor(s.x2 * Scale)), int32_t(std::floor(s.y2 * Scale))};
    }
    {
      std::lock_guard guard(FPointsLock);
      FSegments = std::move(segments);
      FPoints = std::move(points);
    }
    // A mask change while tracing leaves the outline stale for the next round.
    if (FGeneration.load() == Generation) {
      FSegmentsValid = true;
      // Valid only if the scale did not change during the trace; otherwise the next Rebuild
      // rescales.
      FPointsValid = Scale == FOwner->Scale();
    }
  } catch (const std::exception& e) {
    TTesselLogger::Warning(e, "TTesselMarchingAntsThread.Execute");
  }
  // Reached after the catch too, so a failed trace still releases the mask, clears the flag and
  // wakes waiters.
  TTesselTileManager::Unref(Mask);
  FThreadRunning = false;
  NotifyWaiters();
}

bool TTesselMarchingAnts::WaitForThread() {
  if (!FThreadRunning) return true;
  // A timeout leaves the thread running and unjoined.
  const bool done = WaitServingFor([this] { return !FThreadRunning.load(); }, std::chrono::milliseconds(15000));
  if (done) JoinThread();
  return done;
}

void TTesselMarchingAnts::DrawAnts(TRect& Bounds, const TRect& Clip) {
  TTesselDocument* document = FOwner ? FOwner->Document() : nullptr;
  TTesselBackBuffer* buffer = FOwner ? FOwner->Buffer() : nullptr;
  if (!document || !buffer) {
    Bounds = TRect{};
    return;
  }
  InsideUpdate(*this, [&] {
    const float scale = FOwner->Scale();
    const TFloatRect loc = document->Selection()->Location();
    const TFloatRect l{loc.Left * scale, loc.Top * scale, loc.Right * scale, loc.Bottom * scale};
    const int32_t ox = int32_t(std::nearbyint(FOwner->OffsetHorz()));
    const int32_t oy = int32_t(std::nearbyint(FOwner->OffsetVert()));
    // Only timer calls advance the phase: DrawMarchingAnts raises FMarchingAntUpdateCount around
    // its call, so repaints redraw the current phase.
    if (FMarchingAntUpdateCount == 0) FMarchingAntIndex = (FMarchingAntIndex + 1) % 8;
    // Points and stripe pattern are both anchored at the scaled selection's top-left plus the view
    // offset, so the stripes move with the selection.
    const int32_t bx = int32_t(std::floor(l.Left)) + ox, by = int32_t(std::floor(l.Top)) + oy;
    const int32_t phase = FMarchingAntIndex;
    TTesselPixelColorEvent colour = [bx, by, phase](int32_t X, int32_t Y, void*) -> uint32_t {
      return MarchingAntWhite(X - bx, Y - by, phase) ? 0xFFFFFFFFu : 0xFF000000u;
    };
    const bool rotated = FOwner->IsRotated();
    if (!Clip.IsEmpty()) {
      std::lock_guard guard(FPointsLock);
      for (const TTesselMarchingAntsPoint& p : FPoints) {
        TPoint a{bx + p.X1, by + p.Y1}, b{bx + p.X2, by + p.Y2};
        // A transformation places the points itself; only the view offset is added.
        if (FTransformation) {
          if (!FTransformation->TransformValid()) FTransformation->PrepareTransform();
          const TFloatPoint ta = FTransformation->TransformPoint(TFloatPoint{float(p.X1), float(p.Y1)});
          const TFloatPoint tb = FTransformation->TransformPoint(TFloatPoint{float(p.X2), float(p.Y2)});
          a = TPoint{int32_t(std::lrint(ta.X)) + ox, int32_t(std::lrint(ta.Y)) + oy};
          b = TPoint{int32_t(std::lrint(tb.X)) + ox, int32_t(std::lrint(tb.Y)) + oy};
        }
        if (!ClipLine(a.X, a.Y, b.X, b.Y, Clip.Left, Clip.Top, Clip.Right - 1, Clip.Bottom - 1)) continue;
        // Rotation comes after clipping, which works in unrotated viewport coordinates.
        if (rotated) {
          a = FOwner->RotateViewportPoint(a);
          b = FOwner->RotateViewportPoint(b);
        }
        TTesselBackBufferHelper::LineCallback(*buffer, a.X, a.Y, b.X, b.Y, colour, nullptr, false);
      }
    }
    // Set even when the clip is empty; TimerProc repaints this area.
    Bounds = TRect{int32_t(std::nearbyint(l.Left)) + ox, int32_t(std::nearbyint(l.Top)) + oy,
                   int32_t(std::nearbyint(l.Right)) + ox, int32_t(std::nearbyint(l.Bottom)) + oy};
  });
}

void TTesselMarchingAnts::DrawMarchingAnts(const TRect& ClippingRect) {
  if (UpdateCount() != 0 || !FOwner || SelectionBusy() || !FVisible) return;
  TTesselSelection* selection = FOwner->Document()->Selection();
  if (!selection->Valid()) return;
  Rebuild();
  const TRect clip = FOwner->HasOption(TTesselImageBoxOption::BoundlessSelection)
                         ? ClippingRect
                         : IntersectRect(ClippingRect, FOwner->GetBitmapRect());
  try {
    // Waits for the trace Rebuild started so this paint shows the fresh outline; a failed wait is
    // logged and the stored points are drawn.
    WaitForThread();
  } catch (const std::exception& e) {
    TTesselLogger::Warning(e, "TTesselMarchingAnts.WaitForThread");
  }
  ++FMarchingAntUpdateCount;
  TRect bounds;
  try {
    DrawAnts(bounds, clip);
  } catch (...) {
    // Lowered on both paths, never below 0.
    FMarchingAntUpdateCount = std::max(FMarchingAntUpdateCount - 1, 0);
    throw;
  }
  FMarchingAntUpdateCount = std::max(FMarchingAntUpdateCount - 1, 0);
}

void TTesselMarchingAnts::TimerProc() {
  try {
    // Ticks wait out a running or stale trace; the next paint's Rebuild brings it up to date.
    if (!FTimerValid || !FOwner || SelectionBusy() || UpdateCount() != 0 || FThreadRunning || !FVisible) return;
    if (!FSegmentsValid || !FPointsValid) return;
    TTesselSelection* selection = FOwner->Document()->Selection();
    if (FDrawMarchingAnts && selection->Valid()) {
      const TRect r = FOwner->HasOption(TTesselImageBoxOption::BoundlessSelection)
                          ? TRect{int32_t(std::nearbyint(selection->Location().Left)),
                                  int32_t(std::nearbyint(selection->Location().Top)),
                                  int32_t(std::nearbyint(selection->Location().Right)),
                                  int32_t(std::nearbyint(selection->Location().Bottom))}
                          : FOwner->GetBitmapRect();
      TRect bounds;
      DrawAnts(bounds, r);
      if (bounds.IsEmpty() || !FVisible || !FPointsValid) return;
      FOwner->Repaint(TRect{bounds.Left - 2, bounds.Top - 2, bounds.Right + 2, bounds.Bottom + 2},
                      TTesselImageCoordinates::Viewport);
    } else if (!selection->Valid()) {
      // MaskChanged restarts the timer when a selection returns.
      FTimer->stop();
    }
  } catch (const std::exception& e) {
    // Logged here instead of leaving the timer handler.
    TTesselLogger::Warning(e, "TTesselMarchingAnts.TimerProc");
  }
}

void TTesselSelectionOverlay::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  if (UpdateCount() != 0 || !Image || !Image->MarchingAnts()) return;
  Image->MarchingAnts()->DrawMarchingAnts(ClipRect);
}

}  // namespace velvorin
