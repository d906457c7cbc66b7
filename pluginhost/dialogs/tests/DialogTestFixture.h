#pragma once
// The dialog manager as the plug-in host sets it up for one call, and the dialog test
// plug-ins (one per C compiler) loaded beside it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/Factory.h"
#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/tests/plugins/DialogPluginReport.h"
#include "pluginhost/host/PluginHostStringBuffer.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"
#include "testing/SilentDialogs.h"

namespace velvorin::testing {

// Remembers the message boxes shown.
class TRecordingDialogs : public TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    Messages.push_back(Message);
    return mrOk;
  }
  std::vector<std::string> Messages;
};

// The colour picker answers with a fixed colour.
class TPickingUserInterface : public IPluginHostUserInterface {
 public:
  TPluginHostColor GetForegroundColor() override { return {}; }
  TPluginHostColor GetBackgroundColor() override { return {}; }
  bool ProgressVisible() override { return false; }
  void ShowProgress(const std::string&, int32_t) override {}
  void UpdateProgress(int32_t) override {}
  void HideProgress() override {}
  bool ShowColorDialog(const std::string&, TPluginHostColor& Color) override {
    ++Picks;
    Color = Picked;
    return Accept;
  }
  uint64_t MainWindowHandle() override { return 0; }
  TRect MainWindowBounds() override { return {}; }
  void CursorPos(double& X, double& Y) override { X = Y = 0; }
  double ScreenScale() override { return 1; }
  TPluginHostColor Picked{10, 20, 30};
  bool Accept = true;
  int Picks = 0;
};

inline std::vector<std::string> DialogPluginFiles() {
  std::vector<std::string> files{std::string(VELVORIN_TEST_PLUGIN_DIR) + "/GccDialog.plg"};
  if (VELVORIN_HAVE_CLANG_PLUGINS) files.push_back(std::string(VELVORIN_TEST_PLUGIN_DIR) + "/ClangDialog.plg");
  return files;
}

// Deletes what was handed to deleteLater.
inline void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class TDialogManagerFixture {
 public:
  TDialogManagerFixture() {
    TestApplication();
    // The tests close their dialogs themselves.
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    Dialogs = std::make_shared<TRecordingDialogs>();
    Picker = std::make_shared<TPickingUserInterface>();
    Block = std::make_unique<TPluginDlgMgrBlockFactory>(
        std::vector<std::shared_ptr<IDialogs>>{Dialogs},
        std::make_shared<TPluginFormFactory>(std::vector<std::shared_ptr<ICustomCursor>>{},
                                             std::vector<std::shared_ptr<IPluginHostUserInterface>>{Picker}),
        std::make_shared<TPluginHostStringBuffer>(), std::vector<std::shared_ptr<IPreferences>>{});
    Block->Initialize(nullptr);
  }
  ~TDialogManagerFixture() {
    Block->Clear();
    Block.reset();
    FlushDeletes();
    qunsetenv("VELVORIN_AUTO_DISMISS");
  }
  const TDMMainBlock* Main() const { return static_cast<const TDMMainBlock*>(Block->BlockPtr()); }

  std::shared_ptr<TRecordingDialogs> Dialogs;
  std::shared_ptr<TPickingUserInterface> Picker;
  std::unique_ptr<TPluginDlgMgrBlockFactory> Block;
};

// One dialog test plug-in, loaded by the plug-in host's loader (the one running, else
// one of its own) so that it has a key in the table of loaded modules.
class TDialogPlugin {
 public:
  explicit TDialogPlugin(const std::string& File) {
    if (TPluginInterface::Instance() == nullptr) FOwnInterface = std::make_unique<TPluginInterface>();
    FInterface = TPluginInterface::Instance();
    FModule = FInterface->Loader().LoadModule(File);
    if (FModule) Run = reinterpret_cast<TDialogPluginRun>(dlsym(FModule, DIALOG_PLUGIN_RUN));
  }
  ~TDialogPlugin() { FInterface->Loader().FreeModule(FModule, true); }
  uint32_t ModuleKey() const { return FInterface->Loader().Modules().KeyOf(FModule); }
  TPluginModules& Modules() { return FInterface->Loader().Modules(); }
  // Runs a scenario with this module's key in the report.
  int32_t operator()(const TDMMainBlock* Block, TDialogReport& Report, int32_t Scenario) {
    Report.ModuleKey = ModuleKey();
    return Run(Block, &Report, Scenario);
  }
  TDialogPluginRun Run = nullptr;

 private:
  std::unique_ptr<TPluginInterface> FOwnInterface;
  TPluginInterface* FInterface = nullptr;
  void* FModule = nullptr;
};

}  // namespace velvorin::testing
