/*
 * Shut-down step that saves the preferences and the user's presets, then releases the brush
 * library.
 */
#include "services/startup/PresetsRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPresetsReleaseTask::TStartupShutdownPresetsReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPresets> Presets)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPresets(std::move(Presets)) {}

void TStartupShutdownPresetsReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPresetsRelease, [this] { Run(); });
}

void TStartupShutdownPresetsReleaseTask::Run() {
  // The preferences are saved first, so a failure in a later save here cannot keep them from being
  // written; DevicesRelease later saves them once more.
  FPreferences->SaveTo(GetPreferencesFileName());
  FPresets->ColorSet()->SaveToFile(GetColorSetFileName());
  // Only the user's own presets; the standard ones ship with the program.
  FPresets->DocumentSizes()->SaveToFile(GetNewDocumentPresetsFileName(), {TPresetFlag::Custom});
  FPresets->Brushes()->Release();
}

}  // namespace velvorin
