#pragma once
// What plug-ins ask of the program's window through the host block: the current
// colours, the progress window, the colour picker, the main window's place and handle,
// the mouse and the screen. Plug-ins call from any thread; the window's parts are
// read on the main thread.
#include <memory>

#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"

namespace velvorin {

class TPluginHostUserInterface : public IPluginHostUserInterface {
 public:
  // The colours, the progress and the colour picker come with later start-up steps:
  // each is looked up when a plug-in first asks.
  using TInject = velvorin::TInject<TContainer>;
  explicit TPluginHostUserInterface(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}

  TPluginHostColor GetForegroundColor() override;
  TPluginHostColor GetBackgroundColor() override;
  bool ProgressVisible() override;
  void ShowProgress(const std::string& Text, int32_t Steps) override;
  void UpdateProgress(int32_t Step) override;
  void HideProgress() override;
  bool ShowColorDialog(const std::string& Caption, TPluginHostColor& Color) override;
  uint64_t MainWindowHandle() override;
  TRect MainWindowBounds() override;
  void CursorPos(double& X, double& Y) override;
  double ScreenScale() override;

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
