#pragma once
// Block 4006, the pixel fetcher block: plug-ins read and write single pixels of a
// data object by their coordinates; reads outside it follow an edge mode.
#include <memory>
#include <mutex>
#include <vector>

#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TDataAccessData;

// One fetcher. Each access locks its tile only for the copy: a tile held between
// calls would block the plug-in's own data-access calls on the same pixels.
class TPixelFetcherFetcher {
 public:
  TPixelFetcherFetcher(TDataAccessData* Data, bool Readonly) : FData(Data), FReadonly(Readonly) {}

  TDataAccessData* Data() const { return FData; }
  bool Readonly() const { return FReadonly; }
  int32_t Mode = PLG_EDGE_DEFAULT;
  TColorRGBA8 Color8{0, 0, 0, 0};
  TColorRGBA16 Color16{0, 0, 0, 0};

 private:
  TDataAccessData* FData;
  bool FReadonly;
};

class TPluginHostPixelFetcherBlockFactory : public IPluginHostBlock {
 public:
  TPluginHostPixelFetcherBlockFactory();
  ~TPluginHostPixelFetcherBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_PIXEL_FETCHER; }
  void* BlockPtr() override { return &FBlock; }

  pPluginPixelFetcherObject NewFetcher(TDataAccessData* Data, bool Readonly);

 private:
  alignas(8) TPluginPixelFetcherBlock FBlock{};
  std::mutex FLock;
  std::vector<std::unique_ptr<TPixelFetcherFetcher>> FFetchers;
};

}  // namespace velvorin
