#pragma once
// Block 1002, the dialogs block: the host's about box, error and confirmation
// messages, input box and folder choice for a plug-in; and block 1011, the file
// open/save block: the file name of the running open or save call.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginAboutForm.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IDialogs;
class ILocalization;

// The text a plug-in's error or confirmation key stands for, else the text itself.
std::string PluginMessageText(ILocalization& Localization, const std::string& Message);

class TPluginDialogsBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IDialogs, ILocalization, IPluginHostStringBuffer, TArrayOf<IPluginAboutForm>>;
  TPluginDialogsBlockFactory(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                             std::vector<std::shared_ptr<IPluginAboutForm>> AboutForm = {});
  ~TPluginDialogsBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_DIALOGS; }
  void* BlockPtr() override { return &FBlock; }

  IDialogs& Dialogs() { return *FDialogs; }
  ILocalization& Localization() { return *FLocalization; }
  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  // The program's about box for plug-ins; null where none is registered.
  IPluginAboutForm* AboutForm() { return FAboutForm.get(); }

 private:
  alignas(8) TPluginDialogsBlock FBlock{};
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<IPluginAboutForm> FAboutForm;
};

class TPluginHostFileOpenSaveBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, IPluginHostSession>;
  TPluginHostFileOpenSaveBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                      std::shared_ptr<IPluginHostSession> Session);
  ~TPluginHostFileOpenSaveBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override {}
  int32_t BlockId() override { return PLG_BLOCK_FILE_OPEN_SAVE; }
  void* BlockPtr() override { return &FBlock; }

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  IPluginHostSession& Session() { return *FSession; }

 private:
  alignas(8) TPluginFileOpenSaveBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<IPluginHostSession> FSession;
};

}  // namespace velvorin
