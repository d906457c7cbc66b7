#pragma once
// Block 1004, the language block: plug-ins translate their texts through the
// program's language file, under a source (owner) of their own.
#include <atomic>
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class ILocalization;

class TPluginLanguageBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, ILocalization>;
  TPluginLanguageBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                              std::shared_ptr<ILocalization> Localization);
  ~TPluginLanguageBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_LANGUAGE; }
  void* BlockPtr() override { return &FBlock; }

  std::atomic<uint32_t> DefaultSource{0};
  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  ILocalization& Localization() { return *FLocalization; }

  static TPluginLanguageBlockFactory* Instance();

 private:
  alignas(8) TPluginLanguageBlock FBlock{};  // aligned, though plug-ins read it as packed
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
