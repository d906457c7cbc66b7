#pragma once
// Block 4002, the area iterator block: the host runs a plug-in's pixel routine over
// a layer (or the part under the selection) in clips of at most 128 x 128 pixels,
// on the calling thread or on the engine's pool, with undo and progress; the source
// may be the layer, the composed document or the layer as it was before the call.
#include <atomic>
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IProgress;
class IPluginHostBlockHelper;
class TDocumentData;

// Steps of one iteration, counted from any thread; the percentage goes to the
// progress window whenever it rises.
class TPluginIteratorProgress {
 public:
  void Start(int32_t Total, IProgress* Progress);
  void Step();

 private:
  std::atomic<int32_t> FSteps{0};
  std::atomic<int32_t> FReported{0};
  int32_t FTotal = 0;
  IProgress* FProgress = nullptr;
};

class TPluginAreaIteratorBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostSession, IPluginHostUndo, IProgress, IPluginHostBlockHelper>;
  TPluginAreaIteratorBlockFactory(std::shared_ptr<IPluginHostSession> Session, std::shared_ptr<IPluginHostUndo> Undo,
                                  std::shared_ptr<IProgress> Progress,
                                  std::shared_ptr<IPluginHostBlockHelper> HostHelper);
  ~TPluginAreaIteratorBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_AREA_ITERATOR; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginAreaIteratorBlockFactory* Instance();

  // Runs Func over the layer at LayerIndex; raises what the iteration raised.
  void Iterate(TDocumentData* Document, int32_t LayerIndex, bool ApplySelection, uint32_t Options,
               TIteratorFunction Func, void* Data);
  void StepProgress() { FIteratorProgress.Step(); }

 private:
  void PrepareUndo(TDocumentData* Document, int32_t LayerIndex, uint32_t Options);

  alignas(8) TPluginAreaIteratorBlock FBlock{};
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
  std::shared_ptr<IProgress> FProgress;  // null: no progress window
  std::shared_ptr<IPluginHostBlockHelper> FHostHelper;
  TPluginIteratorProgress FIteratorProgress;
};

}  // namespace velvorin
