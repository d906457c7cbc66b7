#pragma once
// Block 1013, the selection channel block: plug-ins count, take, activate and create
// a document's saved selections and read or change a channel's name and position.
// Their masks are read and written through the data access block.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class ICheck;
class ILocalization;
class TDocumentData;
class TSelectionItem;

// The channel of a live channel object that is still in its document; null otherwise.
TSelectionItem* PluginSelectionChannel(const void* Channel);
TDocumentData* PluginSelectionChannelDocument(const void* Channel);

class TPluginHostSelectionChannelBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, ILocalization, ICheck, IPluginHostSession>;
  TPluginHostSelectionChannelBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                          std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check,
                                          std::shared_ptr<IPluginHostSession> Session);
  ~TPluginHostSelectionChannelBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_SELECTION_CHANNEL; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginHostSelectionChannelBlockFactory* Instance();

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  ILocalization& Localization() { return *FLocalization; }
  ICheck& Check() { return *FCheck; }
  IPluginHostSession& Session() { return *FSession; }

 private:
  alignas(8) TPluginSelectionChannelBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IPluginHostSession> FSession;
};

}  // namespace velvorin
