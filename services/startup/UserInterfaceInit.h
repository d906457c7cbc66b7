#pragma once
// Start-up step 11: what the windows need before the main window exists: the shared
// image lists, the style, the cursors, the control set's settings, the palettes, the
// frames, the keyboard shortcuts and the pen-gesture suppression.
#include <memory>

#include "input/interfaces/Gestures.h"
#include "services/startup/Task.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownUserInterfaceInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ISharedResources,
                                    IPalettes, IFrames, ICustomCursor, IKeyboardShortcuts,
                                    IGestures, IControlSet>;
  TStartupShutdownUserInterfaceInitTask(
      std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ISharedResources> SharedResources,
      std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IFrames> Frames,
      std::shared_ptr<ICustomCursor> CustomCursor,
      std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts, std::shared_ptr<IGestures> Gestures,
      std::shared_ptr<IControlSet> ControlSet);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::UserInterfaceInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<ISharedResources> FSharedResources;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ICustomCursor> FCustomCursor;
  std::shared_ptr<IKeyboardShortcuts> FKeyboardShortcuts;
  std::shared_ptr<IGestures> FGestures;
  std::shared_ptr<IControlSet> FControlSet;
};

}  // namespace velvorin
