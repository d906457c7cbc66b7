#pragma once
// The undo step of one filter call: prepared before the call, filled by the blocks
// with what they are about to change, then added to the document's history or put
// back.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPluginHostUndo : public IPluginHostUndo {
 public:
  using TInject = velvorin::TInject<IPluginHostSession>;
  explicit TPluginHostUndo(std::shared_ptr<IPluginHostSession> Session);
  ~TPluginHostUndo() override;

  void BeginAdd(TDocumentData* DocumentData) override;
  void BeginEnd(bool Commit) override;
  THistoryItem* GetItem() override { return FItem.get(); }
  void Changed() override;

 private:
  void Reset();
  void Commit();
  void Rollback();
  bool IsFullPreview();

  std::shared_ptr<IPluginHostSession> FSession;
  TDocumentData* FDocumentData = nullptr;
  std::unique_ptr<THistoryItem> FItem;
};

}  // namespace velvorin
