/*
 * Start-up task that prepares the user interface. Execute runs Run through RunStartup under the
 * StartupUserInterfaceInit error code. Run initializes shared resources, the style, the cursor,
 * the control set settings, palettes, frames, shortcuts and gestures in a fixed order. Every
 * collaborator is passed to the constructor; the messenger, error handler and preferences go to
 * the base class.
 */
#include "services/UserInterfaceInit.h"

#include "services/Preferences.h"

namespace velvorin {

TStartupShutdownUserInterfaceInitTask::TStartupShutdownUserInterfaceInitTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<ISharedResources> sharedResources,
    std::shared_ptr<IPalettes> palettes, std::shared_ptr<IFrames> frames,
    std::shared_ptr<ICustomCursor> customCursor,
    std::shared_ptr<IKeyboardShortcuts> keyboardShortcuts, std::shared_ptr<IGestures> gestures,
    std::shared_ptr<IControlSet> controlSet)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FSharedResources(std::move(sharedResources)),
      FPalettes(std::move(palettes)),
      FFrames(std::move(frames)),
      FCustomCursor(std::move(customCursor)),
      FKeyboardShortcuts(std::move(keyboardShortcuts)),
      FGestures(std::move(gestures)),
      FControlSet(std::move(controlSet)) {}

void TStartupShutdownUserInterfaceInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupUserInterfaceInit, [this] { Run(); });
}

void TStartupShutdownUserInterfaceInitTask::Run() {
  FSharedResources->Initialize();
  // The style is in place before the first palette frame is created.
  const TColorScheme scheme = TValueHelper::AsEnum(
      FPreferences->GetValue(TPreferencesEntry::Style), TColorScheme::Light);
  // The scheme comes from the Style preference, with Light passed to AsEnum as the fallback.
  FControlSet->SetStyleType(FControlSet->GetStyleTypeForColorScheme(scheme));
  // Initialized before the next lines ask it for the HandScrub cursor.
  FCustomCursor->Initialize();
  FControlSet->SetScrubbingEnabled(true);
  FControlSet->SetScrubCursor(FCustomCursor->Get(TCustomCursor::HandScrub));
  // Shared resources were initialized at the top of Run, before their message image list is taken
  // here.
  FControlSet->SetMessageDialogImages(FSharedResources->MessageImageList());
  // Palettes come after the style is set, as the comment above requires.
  FPalettes->Initialize();
  FFrames->Initialize();
  FKeyboardShortcuts->Initialize();
  FGestures->Initialize();
}

}  // namespace velvorin
