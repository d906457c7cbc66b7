#pragma once
// What other parts of the program reach of the main window: the window itself (its
// handle, scale and closing), its creation at the end of start-up, and the blocking of
// the main window, the palettes and the document switching. Each does nothing while no
// main window exists; calls from other threads are handed to the main thread.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/UserInteraction.h"
#include "ui/mainwindow/forms/StartupForm.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin {

class TMainFormAccess : public IMainForm {
 public:
  void* GetHandle() override;
  double GetScale() override;
  void Close() override;
};

class TMainFormCreator : public IMainFormCreator {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TMainFormCreator(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  QWidget* CreateMainForm() override;

 private:
  std::shared_ptr<TContainer> FContainer;
};

// Blocking of the window's parts while the user interaction is blocked.
class TMainFormBlocking {
 public:
  static void BlockMainWindow();
  static void UnblockMainWindow();
  static void BlockDocumentSwitching();
  static void UnblockDocumentSwitching();
  static void BlockPalette();
  static void UnblockPalette();
};

}  // namespace velvorin
