#pragma once
// Shut-down step 6: the message boxes let go of the shared icons, then the keyboard
// shortcuts are written and the palettes and pen gestures are released. This step
// has no error code of its own and reports ShutdownPluginRelease.
#include <memory>

#include "input/interfaces/Gestures.h"
#include "services/startup/Task.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownUserInterfaceReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPalettes,
                                    IKeyboardShortcuts, IGestures, IControlSet>;
  TStartupShutdownUserInterfaceReleaseTask(
      std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IPalettes> Palettes,
      std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts, std::shared_ptr<IGestures> Gestures,
      std::shared_ptr<IControlSet> ControlSet);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::UserInterfaceRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IKeyboardShortcuts> FKeyboardShortcuts;
  std::shared_ptr<IGestures> FGestures;
  std::shared_ptr<IControlSet> FControlSet;
};

}  // namespace velvorin
