#pragma once
// Block 4003, the notification dialog block: a plug-in collects paragraphs, maybe
// the do-not-show-again check box, shows the host's notification box and reads the
// check box afterwards.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IDialogs;
class IProgress;

struct TPluginNotificationDialogObject {
  std::string Text;
  int32_t Icon = 0;
  bool DoNotShowAgain = false;
  bool Checked = true;
};

class TPluginNotificationDialogBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IDialogs, IProgress>;
  TPluginNotificationDialogBlockFactory(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IProgress> Progress);
  ~TPluginNotificationDialogBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_NOTIFICATION_DIALOG; }
  void* BlockPtr() override { return &FBlock; }

  void* NewNotification(int32_t Icon);
  IDialogs& Dialogs() { return *FDialogs; }
  IProgress* Progress() { return FProgress.get(); }

 private:
  alignas(8) TPluginNotificationDialogBlock FBlock{};
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IProgress> FProgress;  // null: no progress window to hide
  std::mutex FLock;
  std::vector<std::unique_ptr<TPluginNotificationDialogObject>> FObjects;
};

}  // namespace velvorin
