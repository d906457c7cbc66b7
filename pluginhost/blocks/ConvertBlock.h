#pragma once
// Block 4012, the convert block: channel values between 8 and 16 bits through the
// host's own tables, and impasto pixels rendered as colour as the engine shows them.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IDocuments;

class TPluginConvertBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IDocuments>;
  explicit TPluginConvertBlockFactory(std::shared_ptr<IDocuments> Documents);
  ~TPluginConvertBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_CONVERT; }
  void* BlockPtr() override { return &FBlock; }

  IDocuments* Documents() { return FDocuments.get(); }

 private:
  alignas(8) TPluginConvertBlock FBlock{};
  std::shared_ptr<IDocuments> FDocuments;
};

// Block 1012, the guides block: read, move, turn, add and clear a document's guides.
class TPluginGuidesBlockFactory : public IPluginHostBlock {
 public:
  TPluginGuidesBlockFactory() = default;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_GUIDES; }
  void* BlockPtr() override { return &FBlock; }

 private:
  alignas(8) TPluginGuidesBlock FBlock{};
};

}  // namespace velvorin
