#pragma once
// The paint engine: owns its components, is initialised once at start-up, and renders
// one stroke at a time into the active pixel layer of a document. The painting lock is
// held from a successful start to the stop, by one thread: it is not re-entrant (a
// second start on the stroke's own thread is refused), only its owner may paint into
// or stop the stroke, and a start that fails gives it back.
//
// Threads: engines share no mutable state, so strokes of two engines (two documents)
// may run at once on two threads. A stroke writes its layer's tiles in place, dab by
// dab, and tile locks do not keep readers out of a tile being written. Each step of a
// stroke (its start, each PaintTo, its last dabs) holds the document's pixel gate, so
// another thread that needs a consistent picture shares the tiles into a snapshot
// under the gate and gets the layer between two dabs. The engine follows the same rule
// for what it reads of other documents: a clone source in another document is read
// through a snapshot taken under that document's gate at the stroke's start.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "paintcore/PaintData.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintSession.h"
#include "paintcore/Registry.h"
#include "paintcore/interfaces/PaintCore.h"

namespace velvorin {

class TPaintCoreBrushOperators;
class TPaintCoreExpression;
class TPaintCoreUndo;
class TPaintCoreRenderer;
class TPaintCoreClone;
class TPaintCoreColors;
class TPaintCoreImpasto;
class TPaintCoreBufferTransformation;
class TPaintCoreBufferSubsample;
class TPaintCoreMirror;
class TPaintCoreJitter;
class TPaintCoreBrushType;
class TPaintCoreBrushMethod;

class TPaintCore : public TPaintCoreRegistry, public IPaintCore {
 public:
  using TNotifyEvent = std::function<void(TPaintCore& Sender)>;
  using TErrorEvent = std::function<void(TPaintCore& Sender, const std::exception& E)>;

  // Positions further than this outside the document are pulled back to it.
  static constexpr int32_t PositionMargin = 4096;

  TPaintCore();
  ~TPaintCore() override;
  TPaintCore(const TPaintCore&) = delete;
  TPaintCore& operator=(const TPaintCore&) = delete;

  void Initialize() override;
  bool StartPainting(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) override;
  bool StartPainting(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
                     const TPaintCorePaintInput& StartPoint) override;
  bool PaintTo(const TPaintCorePaintInput& Point) override;
  bool PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint) override;
  bool StopPainting(const TPaintCorePaintInput& StopPoint) override;
  bool CancelPainting() override;
  bool IsPainting() const override { return FIsPainting.load(); }

  TPaintCoreBrushOperators& BrushOperators() const { return *FBrushOperators; }
  TPaintCoreExpression& Expression() const { return *FExpression; }
  TPaintCoreUndo& Undo() const { return *FUndo; }
  TPaintCoreRenderer& Renderer() const { return *FRenderer; }
  TPaintCoreClone& Clone() const { return *FClone; }
  TPaintCoreColors& Colors() const { return *FColors; }
  TPaintCoreImpasto& Impasto() const { return *FImpasto; }
  TPaintCoreJitter& Jitter() const { return *FJitter; }
  TPaintCoreMirror& Mirror() const { return *FMirror; }
  TPaintCorePaintData& PaintData() const { return *FPaintData; }

  void SetOnPaintingStarted(TNotifyEvent Event) { FOnPaintingStarted = std::move(Event); }
  void SetOnPaintingStopped(TNotifyEvent Event) { FOnPaintingStopped = std::move(Event); }
  void SetOnError(TErrorEvent Event) { FOnError = std::move(Event); }

 private:
  bool OwnsStroke() const;
  void Start(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
             const TPaintCorePaintInput& StartPoint);
  // The stop's work; False when it raised (reported).
  bool EndStroke(bool RaiseStopped);
  void ReleaseLock();
  void Report(const std::exception& E);
  TPaintCorePaintInput Bounded(const TPaintCorePaintInput& Input) const;
  // SanitizeBrushSettings, its answer for the brush settings of the last stroke kept.
  void SanitizeKept(TPaintCoreBrushSettings& Settings);
  // The tip for the stroke's (sanitized) settings: the one kept from an earlier stroke
  // of the same brush type and brush settings, or a new one that is kept in its place.
  TPaintCoreBrushData* KeptTip(const TPaintCorePaintSettings& Settings);

  std::atomic<bool> FIsPainting{false};
  std::mutex FPaintingLock;
  std::atomic<std::thread::id> FLockOwner{};
  std::atomic<bool> FIsCancelled{false};
  std::unique_ptr<TPaintCoreBrushOperators> FBrushOperators;
  std::unique_ptr<TPaintCoreExpression> FExpression;
  std::unique_ptr<TPaintCoreUndo> FUndo;
  std::unique_ptr<TPaintCoreRenderer> FRenderer;
  std::unique_ptr<TPaintCoreClone> FClone;
  std::unique_ptr<TPaintCoreColors> FColors;
  std::unique_ptr<TPaintCoreImpasto> FImpasto;
  std::unique_ptr<TPaintCoreBufferTransformation> FBufferTransformation;
  std::unique_ptr<TPaintCoreBufferSubsample> FBufferSubsample;
  std::unique_ptr<TPaintCoreMirror> FMirror;
  std::unique_ptr<TPaintCoreJitter> FJitter;
  TPaintCorePaintSession FPaintSession;
  std::unique_ptr<TPaintCorePaintData> FPaintData;
  // Building a tip costs as much as painting a small stroke, and a painter paints many
  // strokes with one brush: the last tip built is kept for the next stroke.
  struct TKeptTip {
    const TPaintCoreBrushType* Type = nullptr;
    TPaintCoreBrushSettings Settings{};
    std::unique_ptr<TPaintCoreBrushData> Data;
  } FKeptTip;
  struct TSanitized {
    bool Valid = false;
    TPaintCoreBrushSettings Given{}, Result{};
  } FSanitized;
  TPaintCoreBrushType* FBrushType = nullptr;
  TPaintCoreBrushMethod* FBrushMethod = nullptr;
  TNotifyEvent FOnPaintingStarted;
  TNotifyEvent FOnPaintingStopped;
  TErrorEvent FOnError;
};

// The engine behind the interface once its brush types and methods are registered;
// null before (or for another implementation).
TPaintCore* InitializedPaintCore(IPaintCore* PaintCore);

}  // namespace velvorin
