#pragma once
// Block 4015, the fonts block: the font families the host's text engine knows; and
// block 9998, the Exif block: a document's metadata moved between the document, image
// files and the plug-in's buffers.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IFontsManager;

class TPluginFontsBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, IFontsManager>;
  TPluginFontsBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                           std::shared_ptr<IFontsManager> FontsManager);
  ~TPluginFontsBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_FONTS; }
  void* BlockPtr() override { return &FBlock; }

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  IFontsManager& FontsManager() { return *FFontsManager; }

 private:
  alignas(8) TPluginFontsBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<IFontsManager> FFontsManager;
};

class TPluginExifBlockFactory : public IPluginHostBlock {
 public:
  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_EXIF; }
  void* BlockPtr() override { return &FBlock; }

 private:
  alignas(8) TPluginExifBlock FBlock{};
};

}  // namespace velvorin
