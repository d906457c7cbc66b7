#pragma once
// Block 4014, the UI automation block: a plug-in lists the open windows and the
// objects inside one, clicks controls, sends mouse and key events to a window, reads
// and sets control values and asks whether a control is visible or enabled. Every
// function runs on the main thread while the caller waits. A mouse button pressed
// through the block stays held across calls until a release.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPluginUIAutomationBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer>;
  explicit TPluginUIAutomationBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer);
  ~TPluginUIAutomationBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_UI_AUTOMATION; }
  void* BlockPtr() override { return &FBlock; }

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  // The held button (1 left, 2 right, 3 middle), 0 when none; main thread only.
  int32_t FMouseButton = 0;

 private:
  alignas(8) TPluginUIAutomationBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
};

}  // namespace velvorin
