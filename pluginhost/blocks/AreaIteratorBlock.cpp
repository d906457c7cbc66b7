/*
 * Builds the plug-in's area iterator table. Each entry reaches the factory that registered itself
 * last through a global pointer. ProcessNoSel and ProcessWithSel resolve the layer and call
 * Iterate. Iterate prepares undo and picks a source bitmap: the composed document, the layer's
 * undo pixels, or the layer itself. It then wraps the plug-in routine as a clip procedure and runs
 * the layer iterator on one thread or many, blending through the selection if asked. Progress
 * rises as the plug-in calls UpdateProgressBar, measured against the clip count given to Start
 * before processing begins.
 */
#include "pluginhost/blocks/AreaIteratorBlock.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>

#include "document/history/Item.h"
#include "document/history/PixelLayerData.h"
#include "document/operations/Iterator.h"
#include "document/operations/Renderer.h"
#include "platform/Thread.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginLayerUndo.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/host/PluginHostBlock.h"
#include "tessel/BitmapHelper.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

namespace {

// The plug-in entries are free functions with no object, so they find the factory through this
// pointer; it is set by the constructor and cleared by the destructor.
std::atomic<TPluginAreaIteratorBlockFactory*> IteratorBlockFactory{nullptr};

// Throws instead of returning null; every caller runs inside a call wrapper given the Exception
// code.
TPluginAreaIteratorBlockFactory& Factory() {
  TPluginAreaIteratorBlockFactory* factory = IteratorBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No area iterator block");
  return *factory;
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;

// Shared body of both Process entries. A null layer, document or routine yields Failed before undo
// or progress is touched. Otherwise the layer's index in its document is handed to Iterate.
int32_t Process(const char* Name, pPluginLayerObject Layer, uint32_t Options, TIteratorFunction Func, void* Data,
                bool ApplySelection) {
  return PluginBlockCall<TPluginAreaIteratorBlock>(Name, Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    TDocumentData* document = PluginLayerDocument(Layer);
    if (layer == nullptr || document == nullptr || Func == nullptr) return Failed;
    Factory().Iterate(document, LayerIndexIn(*document, layer), ApplySelection, Options, Func, Data);
    return Ok;
  });
}

int32_t ProcessNoSel(pPluginLayerObject Layer, uint32_t Options, TIteratorFunction Func, void* Data) {
  return Process("ProcessNoSel", Layer, Options, Func, Data, false);
}

int32_t ProcessWithSel(pPluginLayerObject Layer, uint32_t Options, TIteratorFunction Func, void* Data) {
  return Process("ProcessWithSel", Layer, Options, Func, Data, true);
}

// The plug-in calls this from inside its routine, and from pool threads when iterating in
// parallel; each call counts one step.
int32_t UpdateProgressBar() {
  return PluginGuardedCall<TPluginAreaIteratorBlock>("UpdateProgressBar", Exception, [] {
    Factory().StepProgress();
    return Ok;
  });
}

// Ignores its argument, logs a warning and always returns Exception.
int32_t LockUnLockData(TPLGBool) {
  TLog<TPluginAreaIteratorBlock>::Warning("LockUnlockData (Deprecated)");
  return Exception;
}

// Reports the processor count as the plug-in's thread limit.
int32_t GetMaxThreads() { return ProcessorCount(); }

// The visible content of the document in a bitmap of its size, with alpha.
std::unique_ptr<TTesselBitmap> RenderImage(TDocumentData& Document) {
  auto bitmap = std::make_unique<TTesselBitmap>();
  // A 16-bit RGB document renders into RGBA16, any other mode into RGBA8. Clearing to all-zero
  // first leaves whatever the renderer does not cover fully transparent.
  const bool deep = Document.Mode() == TTesselColorMode::RGB16;
  bitmap->SetSize(Document.Width(), Document.Height(), deep ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8);
  if (deep)
    TTesselBitmapHelper::Clear(*bitmap, TColorRGBA16{0, 0, 0, 0});
  else
    TTesselBitmapHelper::Clear(*bitmap, uint32_t{0});
  TDocumentDataRenderer(&Document).RenderTo(*bitmap, TRenderOptions::AutoImpasto, 255);
  return bitmap;
}

}  // namespace

// Must run before the clips start, since Step divides by FTotal; it resets both counters for a new
// iteration.
void TPluginIteratorProgress::Start(int32_t Total, IProgress* Progress) {
  FTotal = Total;
  FProgress = Progress;
  FSteps = 0;
  FReported = 0;
}

// With 8 clips, the third step gives nearbyint(100.0 / 8 * 3) = nearbyint(37.5) = 38. A total of
// zero or less, or any step at or past the total, gives 100. Only the thread whose
// compare-exchange raises FReported calls Update, so the window never moves backward and never
// repeats a value.
void TPluginIteratorProgress::Step() {
  const int32_t steps = ++FSteps;
  const int32_t percent =
      FTotal <= 0 || steps >= FTotal ? 100 : static_cast<int32_t>(std::nearbyint(100.0 / FTotal * steps));
  int32_t reported = FReported.load();
  while (percent > reported)
    if (FReported.compare_exchange_weak(reported, percent)) {
      if (FProgress) FProgress->Update(percent);
      break;
    }
}

TPluginAreaIteratorBlockFactory::TPluginAreaIteratorBlockFactory(std::shared_ptr<IPluginHostSession> Session,
                                                                 std::shared_ptr<IPluginHostUndo> Undo,
                                                                 std::shared_ptr<IProgress> Progress,
                                                                 std::shared_ptr<IPluginHostBlockHelper> HostHelper)
    : FSession(std::move(Session)),
      FUndo(std::move(Undo)),
      FProgress(std::move(Progress)),
      FHostHelper(std::move(HostHelper)) {
  // Replaces any factory registered earlier.
  IteratorBlockFactory.store(this);
}

TPluginAreaIteratorBlockFactory::~TPluginAreaIteratorBlockFactory() {
  TPluginAreaIteratorBlockFactory* self = this;
  // Clears the pointer only if it still names this object, so destroying an older factory leaves a
  // newer registration in place.
  IteratorBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginAreaIteratorBlockFactory* TPluginAreaIteratorBlockFactory::Instance() { return IteratorBlockFactory.load(); }

// The session argument is unused; only the function table is filled.
void TPluginAreaIteratorBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 4;
  FBlock.ProcessNoSel = ProcessNoSel;
  FBlock.ProcessWithSel = ProcessWithSel;
  FBlock.UpdateProgressBar = UpdateProgressBar;
  FBlock.LockUnLockData = LockUnLockData;
  FBlock.GetMaxThreads = GetMaxThreads;
}

// With PLG_ITERATE_NO_UNDO nothing is recorded and Changed is not called. Any of the three pixel
// options saves the pixel content; impasto is saved only if the layer has it. LayerChanged is
// added whenever both an item and the layer exist, while Changed is called even when they do not.
void TPluginAreaIteratorBlockFactory::PrepareUndo(TDocumentData* Document, int32_t LayerIndex, uint32_t Options) {
  if (Options & PLG_ITERATE_NO_UNDO) return;
  THistoryItem* item = FUndo->GetItem();
  TPixelLayer* layer = Document ? Document->Layer()->GetLayer(LayerIndex) : nullptr;
  if (item && layer) {
    auto& pixels = item->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData);
    if (Options & (PLG_ITERATE_PIXELS | PLG_ITERATE_FROM_IMAGE | PLG_ITERATE_FROM_UNDO))
      pixels.Push(layer, TPixelDataItemContent::Pixel);
    if ((Options & PLG_ITERATE_IMPASTO) && layer->HasImpasto()) pixels.Push(layer, TPixelDataItemContent::Impasto);
    FSession->AddDetail(TPluginHostApplyDetail::LayerChanged);
  }
  FUndo->Changed();
}

void TPluginAreaIteratorBlockFactory::Iterate(TDocumentData* Document, int32_t LayerIndex, bool ApplySelection,
                                              uint32_t Options, TIteratorFunction Func, void* Data) {
  // Progress is null with PLG_ITERATE_NO_PROGRESS or when no window was injected. Its maximum of
  // 100 matches the percentages sent by Step.
  IProgress* progress = (Options & PLG_ITERATE_NO_PROGRESS) ? nullptr : FProgress.get();
  if (progress) progress->Show(FHostHelper ? FHostHelper->GetProgressText() : std::string(), 100);
  // The destructor hides the window on every exit, including an exception raised by the plug-in
  // routine or the iterator.
  struct THide {
    IProgress* Progress;
    ~THide() {
      if (Progress && Progress->Visible()) Progress->Hide();
    }
  } hide{progress};
  // Undo is prepared before any source is built or any clip runs.
  PrepareUndo(Document, LayerIndex, Options);

  std::unique_ptr<TTesselBitmap> source;
  TPixelLayer* layer = Document->Layer()->GetLayer(LayerIndex);
  // PLG_ITERATE_FROM_IMAGE takes precedence when both source options are set.
  if (Options & PLG_ITERATE_FROM_IMAGE) {
    source = RenderImage(*Document);
  } else if (Options & PLG_ITERATE_FROM_UNDO) {
    source = LayerUndoPixels(*FUndo, layer);
  }

  // Each clip: the routine in the plug-in's own floating-point world, the pool
  // thread's state put back after it.
  const TBitmapIteratorProcedure clip = [Options, Func, Data](TRect Area, TTesselBuffer& Buffer) {
    // Each call builds a new record on its own stack. With PLG_ITERATE_THREAD_RECORD the plug-in
    // receives that record, holding its data and the kernel thread id, instead of Data. The record
    // lives only for the call.
    TPluginFPUStateKeeper keeper;
    TPluginIteratorThread thread{Data, static_cast<uint32_t>(syscall(SYS_gettid))};
    void* d = (Options & PLG_ITERATE_THREAD_RECORD) ? static_cast<void*>(&thread) : Data;
    Func(TPluginRect{Area.Left, Area.Top, Area.Right, Area.Bottom}, Buffer.Bits(),
         static_cast<int32_t>(Buffer.ColorFormat()), d);
  };
  const TTesselParallelMode parallel =
      (Options & PLG_ITERATE_PARALLEL) ? TTesselParallelMode::MultiThreaded : TTesselParallelMode::SingleThreaded;
  // Clips are read and written by default; the NO_READ and NO_WRITE options drop either mode.
  TBitmapIteratorProcessModes modes{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write};
  if (Options & PLG_ITERATE_NO_READ) modes.Exclude(TBitmapIteratorProcessMode::Read);
  if (Options & PLG_ITERATE_NO_WRITE) modes.Exclude(TBitmapIteratorProcessMode::Write);
  constexpr TBitmapIteratorMergeMode Blend = TBitmapIteratorMergeMode::Blend;

  TLayerIterator iterator(Document, LayerIndex);
  // A separate source feeds only the Pixel channel, so the clips are counted for Pixel alone.
  if (source) {
    constexpr TLayerIteratorSource Pixel = TLayerIteratorSource::Pixel;
    FIteratorProgress.Start(iterator.Clips({Pixel}, ApplySelection), progress);
    // With a selection, the Blend merge overload is used.
    if (ApplySelection)
      iterator.Process(source.get(), Pixel, parallel, modes, Blend, clip);
    else
      iterator.Process(source.get(), Pixel, parallel, modes, clip);
  } else {
    // Also reached when a source option is set but LayerUndoPixels returned nothing; the pixel
    // channel is then iterated from the layer itself.
    TLayerIteratorSources sources;
    if (Options & (PLG_ITERATE_PIXELS | PLG_ITERATE_FROM_IMAGE | PLG_ITERATE_FROM_UNDO))
      sources.Include(TLayerIteratorSource::Pixel);
    if (Options & PLG_ITERATE_IMPASTO) sources.Include(TLayerIteratorSource::Impasto);
    FIteratorProgress.Start(iterator.Clips(sources, ApplySelection), progress);
    if (sources.Empty()) {
      // Nothing to visit; undo and progress are prepared all the same.
    } else if (ApplySelection) {
      iterator.Process(sources, parallel, modes, Blend, clip);
    } else {
      iterator.Process(sources, parallel, modes, clip);
    }
  }
  // SelectionApplied follows the session's own options, not the ApplySelection argument.
  if (FSession->GetOptions().Contains(TPluginHostApplyOption::ApplySelection))
    FSession->AddDetail(TPluginHostApplyDetail::SelectionApplied);
}

}  // namespace velvorin
