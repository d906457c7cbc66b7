/*
 * Runs a paint engine: the constructor creates and registers the components, Initialize installs
 * the kernels and the brush type and method factories, and a stroke then goes StartPainting, any
 * number of PaintTo calls, StopPainting. The stroke holds the painting mutex and records its
 * thread, so only that thread paints or stops it; CancelPainting only raises a flag that the
 * owner's next PaintTo turns into a stop. Per-stroke state sits in FPaintData and FPaintSession,
 * which EndStroke clears, while the kept tip and sanitized settings last between strokes. Failures
 * are logged and passed to the error callback, not thrown.
 */
#include "paintcore/PaintCore.h"

#include <cstring>

#include "document/DocumentData.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Clone.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/Jitter.h"
#include "paintcore/Mirror.h"
#include "paintcore/Renderer.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/BuildUp.h"
#include "paintcore/brushmethod/Clone.h"
#include "paintcore/brushmethod/Coloring.h"
#include "paintcore/brushmethod/Cover.h"
#include "paintcore/brushmethod/Eraser.h"
#include "paintcore/brushmethod/MildCover.h"
#include "paintcore/brushmethod/Other.h"
#include "paintcore/brushmethod/Smear.h"
#include "paintcore/brushmethod/Warp.h"
#include "paintcore/brushtype/Airbrush.h"
#include "paintcore/brushtype/Captured.h"
#include "paintcore/brushtype/Circular.h"
#include "paintcore/brushtype/HairyBrush.h"
#include "paintcore/brushtype/Imagestamp.h"
#include "paintcore/brushtype/Pixel.h"
#include "paintcore/brushtype/PixelAirbrush.h"
#include "paintcore/brushtype/Watercolor.h"
#include "paintcore/expression/Expression.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// Builds the component from forwarded arguments and registers it under T as a plain pointer; the
// returned unique_ptr owns it, so the registry entry is usable only while that pointer lives.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(TPaintCoreRegistry& Registry, A&&... Args) {
  auto component = std::make_unique<T>(std::forward<A>(Args)...);
  Registry.Register<T>(component.get());
  return component;
}

// The stroke attribute the merge kernels use: the brush's, when the stroke offers it.
TPaintCoreStrokeAttribute GetStrokeAttribute(const TPaintCorePaintData& Data) {
  return Data.Features().Contains(TPaintCoreFeature::StrokeAttribute) ? Data.BrushSettings().Stroke_Attribute
                                                                      : TPaintCoreStrokeAttribute::None;
}

}  // namespace

TPaintCore* InitializedPaintCore(IPaintCore* PaintCore) {
  auto* engine = dynamic_cast<TPaintCore*>(PaintCore);
  // A failed dynamic_cast, for another implementation, and an engine whose operators are not
  // initialised yet both give null.
  return engine && engine->BrushOperators().Initialized() ? engine : nullptr;
}

TPaintCore::TPaintCore() {
  FBrushOperators = MakeComponent<TPaintCoreBrushOperators>(*this, this);
  FExpression = MakeComponent<TPaintCoreExpression>(*this);
  FUndo = MakeComponent<TPaintCoreUndo>(*this);
  FRenderer = MakeComponent<TPaintCoreRenderer>(*this, this);
  FClone = MakeComponent<TPaintCoreClone>(*this);
  FColors = MakeComponent<TPaintCoreColors>(*this, this);
  FImpasto = MakeComponent<TPaintCoreImpasto>(*this);
  FBufferTransformation = MakeComponent<TPaintCoreBufferTransformation>(*this);
  FBufferSubsample = MakeComponent<TPaintCoreBufferSubsample>(*this);
  FMirror = MakeComponent<TPaintCoreMirror>(*this);
  FJitter = MakeComponent<TPaintCoreJitter>(*this);
  FPaintSession.Clear();
  FPaintData = std::make_unique<TPaintCorePaintData>();
}

TPaintCore::~TPaintCore() {
  // Components go in the reverse order of creation; the operators last.
  FJitter.reset();
  FMirror.reset();
  FBufferSubsample.reset();
  FBufferTransformation.reset();
  FImpasto.reset();
  FColors.reset();
  FClone.reset();
  FRenderer.reset();
  FUndo.reset();
  FExpression.reset();
  FBrushOperators.reset();
  // Paint data goes after every component; its destructor clears the stroke, which may delete
  // brush data the stroke owns.
  FPaintData.reset();
}

void TPaintCore::Initialize() {
  InstallMergeKernels();
  InstallBlendKernels();
  FColors->Initialize();
  FRenderer->Initialize();
  FBrushOperators->Initialize({&MakeBrushType<TPaintCoreBrushTypeCircular>,
                               &MakeBrushType<TPaintCoreBrushTypeImagestamp>,
                               &MakeBrushType<TPaintCoreBrushTypeCaptured>,
                               &MakeBrushType<TPaintCoreBrushTypeAirbrush>,
                               &MakeBrushType<TPaintCoreBrushTypePixelAirbrush>,
                               &MakeBrushType<TPaintCoreBrushTypePixel>,
                               &MakeBrushType<TPaintCoreBrushTypeHairyBrush>,
                               &MakeBrushType<TPaintCoreBrushTypeWatercolor>},
                              {&MakeBrushMethod<TPaintCoreBrushMethodCover>,
                               &MakeBrushMethod<TPaintCoreBrushMethodMildCover>,
                               &MakeBrushMethod<TPaintCoreBrushMethodBuildUp>,
                               &MakeBrushMethod<TPaintCoreBrushMethodEraser>,
                               &MakeBrushMethod<TPaintCoreBrushMethodSmear>,
                               &MakeBrushMethod<TPaintCoreBrushMethodClone>,
                               &MakeBrushMethod<TPaintCoreBrushMethodColoring>,
                               &MakeBrushMethod<TPaintCoreBrushMethodWarp>,
                               &MakeBrushMethod<TPaintCoreBrushMethodOther>});
  FExpression->Initialize(TPaintCoreExpression::StandardControllers());
  FJitter->Initialize();
}

// After ReleaseLock the owner is the empty thread id, which no running thread has, so this is
// false while no stroke is open.
bool TPaintCore::OwnsStroke() const { return FLockOwner.load() == std::this_thread::get_id(); }

void TPaintCore::Report(const std::exception& E) {
  TLog<TPaintCore>::Error(E, "Painting failed");
  if (FOnError) FOnError(*this, E);
}

// Without a document the input passes unchanged; otherwise it is clamped to within PositionMargin
// of the document.
TPaintCorePaintInput TPaintCore::Bounded(const TPaintCorePaintInput& Input) const {
  const TDocumentData* doc = FPaintData->Document();
  if (!doc) return Input;
  return ClampPaintInput(Input, doc->Width(), doc->Height(), PositionMargin);
}

bool TPaintCore::StartPainting(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) {
  return StartPainting(Settings, nullptr, StartPoint);
}

bool TPaintCore::StartPainting(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
                               const TPaintCorePaintInput& StartPoint) {
  if (!IsPaintable(Settings)) return false;
  // Checked before lock(), because locking a std::mutex the thread already holds is undefined; any
  // other thread simply waits in lock() until the open stroke ends.
  if (OwnsStroke()) {
    // The lock is not re-entrant: a second stroke over the open one would corrupt it.
    TLog<TPaintCore>::Warning("A stroke is already open on this thread");
    return false;
  }
  FPaintingLock.lock();
  FLockOwner.store(std::this_thread::get_id());
  // opened marks that the flags are set and Start has begun; only then does a failure need
  // EndStroke to undo the partial setup.
  bool opened = false;
  try {
    FBrushType = FBrushOperators->GetType(Settings.BrushSettings.General_BrushType);
    FBrushMethod = FBrushOperators->GetMethod(Settings.BrushSettings.General_BrushMethod);
    // An unknown type or method is not an exception: the lock is returned at once and nothing is
    // reported.
    if (!FBrushType || !FBrushMethod) {
      FBrushType = nullptr;
      FBrushMethod = nullptr;
      ReleaseLock();
      return false;
    }
    FIsCancelled.store(false);
    FIsPainting.store(true);
    opened = true;
    Start(Settings, Data, StartPoint);
  } catch (const std::exception& e) {
    Report(e);
    // Every failure path ends the stroke here and gives the lock back.
    if (opened) EndStroke(false);
    ReleaseLock();
    return false;
  }
  if (FOnPaintingStarted) FOnPaintingStarted(*this);
  return true;
}

void TPaintCore::Start(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
                       const TPaintCorePaintInput& StartPoint) {
  using F = TPaintCoreFeature;
  // Works on a copy, so sanitizing never changes the caller's settings.
  TPaintCorePaintSettings settings = Settings;
  // Brush settings from files and recordings may hold anything.
  SanitizeKept(settings.BrushSettings);
  const TPaintCorePaintInput start =
      ClampPaintInput(StartPoint, settings.Document->Width(), settings.Document->Height(), PositionMargin);
  const TPaintCorePaintPoint startPoint = PaintPointFromInput(start);
  const TPaintCoreCategory category = settings.BrushSettings.General_BrushCategory;
  // Readers on other threads see the layer between two steps of the stroke, never
  // inside one (see TTesselDocument::PixelGate).
  std::unique_lock gate(settings.Document->Data()->PixelGate());
  TPaintCoreBrushData* brushData = Data;
  using TOwner = TPaintCorePaintData::TBrushDataOwner;
  TOwner owner = TOwner::Caller;
  // Caller data is used only when valid for these settings. Otherwise a type whose tip follows the
  // brush settings reuses the engine-kept tip, owned by the engine and never deleted by paint
  // data, and any other type builds a fresh tip owned by the stroke and deleted when paint data is
  // cleared.
  if (!brushData || !brushData->IsValid(settings)) {
    if (FBrushType->TipFollowsBrushSettings()) {
      brushData = KeptTip(settings);
      owner = TOwner::Engine;
    } else {
      brushData = FBrushType->BuildBrushData(settings, false).release();
      owner = TOwner::Stroke;
    }
  }
  const TPaintCoreQuality quality = FBrushMethod->GetQuality(FBrushType->Quality(), category);
  TPaintCoreFeatures features = FBrushType->Features();
  // The method may adjust the feature set only when the type's features include Method; otherwise
  // the type's set stands and the method is left out for the whole stroke.
  if (features.Contains(F::Method)) features = FBrushMethod->GetFeatures(features, category);
  // Paint data is filled before the session and components are set up: Mirror::Setup, for one,
  // reads its mode and centre through the session's paint data.
  FPaintData->Setup(settings, brushData, quality, features);
  FPaintData->SetBrushDataOwner(owner);
  FPaintSession.Setup(FBrushType, FBrushMethod, FPaintData.get());
  FExpression->Setup(FPaintData.get());
  FBrushType->PaintStart(FPaintData.get(), start);
  const bool method = FPaintData->Features().Contains(F::Method);
  if (method) FBrushMethod->PaintStart(FPaintData.get());
  BindBlendKernels(FPaintData.get());
  FPaintData->SetKernels(SelectMergeKernels(FPaintData->TransparencyLocked(), GetStrokeAttribute(*FPaintData)));
  FUndo->Setup(FPaintData.get());
  FPaintData->PrepareLayer();
  FColors->Setup(FPaintSession, startPoint);
  FImpasto->Setup(FPaintSession, startPoint);
  FMirror->Setup(FPaintSession);
  FJitter->Setup(FPaintSession);
  // The clone source's snapshot takes its own document's gate: never two at once.
  gate.unlock();
  FClone->Setup(FPaintSession, startPoint);
  gate.lock();
  FRenderer->Setup(FPaintSession);
  FUndo->Add();
  FBrushType->PaintReady();
  if (method) FBrushMethod->PaintReady();
}

void TPaintCore::SanitizeKept(TPaintCoreBrushSettings& Settings) {
  // A byte comparison with the last settings given: equal bytes reuse the stored result without
  // sanitizing again, anything else sanitizes and stores both the input and the output.
  if (!FSanitized.Valid || std::memcmp(&FSanitized.Given, &Settings, sizeof Settings) != 0) {
    FSanitized.Given = Settings;
    SanitizeBrushSettings(Settings);
    FSanitized.Result = Settings;
    FSanitized.Valid = true;
    return;
  }
  Settings = FSanitized.Result;
}

TPaintCoreBrushData* TPaintCore::KeptTip(const TPaintCorePaintSettings& Settings) {
  // The tip is reused only when one exists, the brush type is the same object and the sanitized
  // brush settings match byte for byte.
  const bool same = FKeptTip.Data && FKeptTip.Type == FBrushType &&
                    std::memcmp(&FKeptTip.Settings, &Settings.BrushSettings, sizeof(TPaintCoreBrushSettings)) == 0;
  if (!same) {
    FKeptTip.Data.reset();  // the old tip's memory goes before the new one is made
    // If building throws, Data stays null after the reset, so the next call builds again instead
    // of returning an old tip.
    FKeptTip.Data = FBrushType->BuildBrushData(Settings, false);
    FKeptTip.Type = FBrushType;
    FKeptTip.Settings = Settings.BrushSettings;
  }
  return FKeptTip.Data.get();
}

bool TPaintCore::PaintTo(const TPaintCorePaintInput& Point) {
  // False when no stroke is open or the caller is not the stroke's thread; a pending cancel ends
  // the stroke here instead of painting.
  if (!FIsPainting.load() || !OwnsStroke()) return false;
  if (FIsCancelled.load()) return StopPainting(Point);
  try {
    const TPaintCorePaintInput point = Bounded(Point);
    const std::lock_guard gate(FPaintData->Document()->Data()->PixelGate());
    // Per-step values are refreshed under the gate, and the method sees the point before the brush
    // type paints it.
    FPaintData->UpdateForPainting();
    if (FPaintData->Features().Contains(TPaintCoreFeature::Method)) FBrushMethod->PaintTo(point);
    FBrushType->PaintTo(point);
    return true;
  } catch (const std::exception& e) {
    // A failing step only flags a cancel: the stroke stays open, with the lock held, until the
    // owner's next PaintTo or StopPainting ends it.
    CancelPainting();
    Report(e);
    return false;
  }
}

bool TPaintCore::PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint) {
  if (!FIsPainting.load() || !OwnsStroke()) return false;
  if (FIsCancelled.load()) return StopPainting(StopPoint);
  try {
    const TPaintCorePaintInput start = Bounded(StartPoint), stop = Bounded(StopPoint);
    const std::lock_guard gate(FPaintData->Document()->Data()->PixelGate());
    FPaintData->UpdateForPainting();
    // The method sees only the stop point, while the brush type paints the whole segment from
    // start to stop.
    if (FPaintData->Features().Contains(TPaintCoreFeature::Method)) FBrushMethod->PaintTo(stop);
    FBrushType->PaintTo(start, stop);
    return true;
  } catch (const std::exception& e) {
    CancelPainting();
    Report(e);
    return false;
  }
}

// The stop point is unused; the last dabs come from PaintStop inside EndStroke, and the lock is
// released even when EndStroke fails.
bool TPaintCore::StopPainting(const TPaintCorePaintInput&) {
  if (!FIsPainting.load() || !OwnsStroke()) return false;
  const bool ok = EndStroke(true);
  ReleaseLock();
  return ok;
}

bool TPaintCore::EndStroke(bool RaiseStopped) {
  bool ok = true;
  try {
    // The stopped event runs before the last dabs and the commit; a throw from it skips them, but
    // the clearing below still runs.
    if (RaiseStopped && FOnPaintingStopped) FOnPaintingStopped(*this);
    {
      // The stroke's last dabs; the history entry is made outside the gate.
      std::unique_lock<std::mutex> gate;
      // Without a document the gate stays empty and the last dabs run without it.
      if (TDocumentData* doc = FPaintData->Document()) gate = std::unique_lock(doc->Data()->PixelGate());
      if (FBrushType) FBrushType->PaintStop();
      if (FBrushMethod && FPaintData->Features().Contains(TPaintCoreFeature::Method)) FBrushMethod->PaintStop();
    }
    FClone->Clear();
    FImpasto->Clear();
    FUndo->Commit();
  } catch (const std::exception& e) {
    Report(e);
    ok = false;
  }
  // The stroke's data is released on every path, so nothing of it outlives the lock.
  FPaintSession.Clear();
  try {
    // Clear may delete the brush data, depending on its owner, so it has its own try and its
    // failure is reported on its own.
    FPaintData->Clear();
  } catch (const std::exception& e) {
    Report(e);
    ok = false;
  }
  FBrushType = nullptr;
  FBrushMethod = nullptr;
  return ok;
}

void TPaintCore::ReleaseLock() {
  // State is reset before unlocking, so the thread that takes the lock next never sees this
  // stroke's flags or owner; only the lock's holder may call this.
  FIsPainting.store(false);
  FIsCancelled.store(false);
  FLockOwner.store(std::thread::id{});
  FPaintingLock.unlock();
}

bool TPaintCore::CancelPainting() {
  // Any thread may cancel. Only the first cancel of a stroke returns true; later calls find the
  // flag already set and return false.
  if (!FIsPainting.load()) return false;
  bool expected = false;
  return FIsCancelled.compare_exchange_strong(expected, true);
}

}  // namespace velvorin
