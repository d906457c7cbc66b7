#pragma once
// Block 1008, the layer block: plug-ins walk a document's layers, make one active,
// create pixel, group and text layers, and read or change a layer's name, opacity,
// blend mode, colour tag, position, properties, grouping and text, grow its bitmap
// and read a pixel.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "tessel/Bitmap.h"

namespace velvorin {

class ICheck;
class IFontsManager;
class ILocalization;
class TPixelLayer;

// The interface's blend mode codes: the code of a host mode (-1 for none), and the
// host mode of a code (Blend for an unknown code, Raw for -1).
int32_t PluginBlendModeCode(TTesselBlendMode Mode);
TTesselBlendMode PluginBlendModeOf(int32_t Code);
// The property bits of a layer, and setting the writable ones.
uint32_t PluginLayerProperties(const TPixelLayer& Layer);
void SetPluginLayerProperties(TPixelLayer& Layer, uint32_t Properties);

class TPluginHostLayerBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, ILocalization, ICheck, IFontsManager, IPluginHostSession,
                                    IPluginHostUndo>;
  TPluginHostLayerBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check,
                               std::shared_ptr<IFontsManager> FontsManager, std::shared_ptr<IPluginHostSession> Session,
                               std::shared_ptr<IPluginHostUndo> Undo);
  ~TPluginHostLayerBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_LAYER; }
  void* BlockPtr() override { return &FBlock; }

  static TPluginHostLayerBlockFactory* Instance();

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  ILocalization& Localization() { return *FLocalization; }
  ICheck& Check() { return *FCheck; }
  IFontsManager* FontsManager() { return FFontsManager.get(); }
  IPluginHostSession& Session() { return *FSession; }
  IPluginHostUndo& Undo() { return *FUndo; }

 private:
  alignas(8) TPluginLayerBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IFontsManager> FFontsManager;
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostUndo> FUndo;
};

}  // namespace velvorin
