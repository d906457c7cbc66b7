#pragma once
// Block 1010, the selection block: plug-ins see whether a document has a selection,
// its size, position and bounds in a layer, and replace it by a rectangle of one
// value, recorded in the call's undo step.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class ICheck;

class TPluginSelectionBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<ICheck, IPluginHostSession, IPluginHostUndo>;
  TPluginSelectionBlockFactory(std::shared_ptr<ICheck> Check, std::shared_ptr<IPluginHostSession> Session,
                               std::shared_ptr<IPluginHostUndo> Undo);
  ~TPluginSelectionBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_SELECTION; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginSelectionBlockFactory* Instance();

  ICheck& Check() { return *FCheck; }
  IPluginHostSession& Session() { return *FSession; }
  IPluginHostUndo& Undo() { return *FUndo; }

 private:
  alignas(8) TPluginSelectionBlock FBlock{};
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
};

}  // namespace velvorin
