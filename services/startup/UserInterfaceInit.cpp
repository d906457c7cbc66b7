/*
 * Start-up step that prepares the interface objects in a fixed order. The shared resources, the
 * style and the cursors come before the control set settings that read them. The palettes, frames,
 * keyboard shortcuts and gestures follow. A failure anywhere is reported with
 * StartupUserInterfaceInit and the close-application flag.
 */
#include "services/startup/UserInterfaceInit.h"

#include "services/Preferences.h"

namespace velvorin {

TStartupShutdownUserInterfaceInitTask::TStartupShutdownUserInterfaceInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ISharedResources> SharedResources,
    std::shared_ptr<IPalettes> Palettes, std::shared_ptr<IFrames> Frames,
    std::shared_ptr<ICustomCursor> CustomCursor,
    std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts, std::shared_ptr<IGestures> Gestures,
    std::shared_ptr<IControlSet> ControlSet)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FSharedResources(std::move(SharedResources)),
      FPalettes(std::move(Palettes)),
      FFrames(std::move(Frames)),
      FCustomCursor(std::move(CustomCursor)),
      FKeyboardShortcuts(std::move(KeyboardShortcuts)),
      FGestures(std::move(Gestures)),
      FControlSet(std::move(ControlSet)) {}

void TStartupShutdownUserInterfaceInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupUserInterfaceInit, [this] { Run(); });
}

void TStartupShutdownUserInterfaceInitTask::Run() {
  // Initialize is called here, before MessageImageList is read from these resources below.
  FSharedResources->Initialize();
  // The style is in place before the first palette frame is created.
  const TColorScheme scheme = TValueHelper::AsEnum(
      FPreferences->GetValue(TPreferencesEntry::Style), TColorScheme::Light);
  // The Style preference is read as a colour scheme, with Light passed as the default, and the
  // control set maps it to its own style type.
  FControlSet->SetStyleType(FControlSet->GetStyleTypeForColorScheme(scheme));
  FCustomCursor->Initialize();
  FControlSet->SetScrubbingEnabled(true);
  // HandScrub is fetched only after the cursors were initialised above.
  FControlSet->SetScrubCursor(FCustomCursor->Get(TCustomCursor::HandScrub));
  FControlSet->SetMessageDialogImages(FSharedResources->MessageImageList());
  FPalettes->Initialize();
  FFrames->Initialize();
  FKeyboardShortcuts->Initialize();
  FGestures->Initialize();
}

}  // namespace velvorin
