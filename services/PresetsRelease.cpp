/*
 * Shutdown task that writes user state back through the preferences and presets services. Execute
 * runs Run under RunShutdown with this step's error code.
 */
#include "services/PresetsRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPresetsReleaseTask::TStartupShutdownPresetsReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPresets> presets)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPresets(std::move(presets)) {}

void TStartupShutdownPresetsReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPresetsRelease, [this] { Run(); });
}

void TStartupShutdownPresetsReleaseTask::Run() {
  // Preferences are written before any preset library. The result of SaveTo is not checked, so
  // only an exception reaches RunShutdown.
  FPreferences->SaveTo(GetPreferencesFileName());
  FPresets->ColorSet()->SaveToFile(GetColorSetFileName());
  // Only the user's own presets; the standard ones ship with the program.
  FPresets->DocumentSizes()->SaveToFile(GetNewDocumentPresetsFileName(), {TPresetFlag::Custom});
  // Brushes are released last, after every save has been made.
  FPresets->Brushes()->Release();
}

}  // namespace velvorin
