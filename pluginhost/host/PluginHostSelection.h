#pragma once
// Limits a filter's result to the active selection after the call.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPluginHostSelection : public IPluginHostSelection {
 public:
  using TInject = velvorin::TInject<IPluginHostSession, IPluginHostUndo>;
  TPluginHostSelection(std::shared_ptr<IPluginHostSession> Session, std::shared_ptr<IPluginHostUndo> Undo);

  void Apply(TDocumentData* DocumentData, bool Apply) override;

 private:
  void TrimSelection(TDocumentData* DocumentData);
  // Puts the pre-call pixels back outside the selection; false when it cannot.
  bool RestoreOutside(TDocumentData* DocumentData);

  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
};

}  // namespace velvorin
