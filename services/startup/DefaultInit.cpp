/*
 * Runs the start-up initialization step inside RunStartup, which is given a title and an error
 * code. Run migrates presets, then initializes the standard resources and the preview bitmap cache
 * with their folders, then the updater. The constructor hands the messenger, error handler and
 * preferences to the base class and keeps the four services this step uses.
 */
#include "services/startup/DefaultInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownDefaultInitTask::TStartupShutdownDefaultInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPresetsMigrator> PresetsMigrator,
      std::shared_ptr<IStandardResources> Resources,
      std::shared_ptr<IProductUpdater> Updater,
      std::shared_ptr<IBitmapCache> BitmapCache)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPresetsMigrator(std::move(PresetsMigrator)),
      FResources(std::move(Resources)),
      FUpdater(std::move(Updater)),
      FBitmapCache(std::move(BitmapCache)) {}

void TStartupShutdownDefaultInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupDefaultInit, [this] { Run(); });
}

void TStartupShutdownDefaultInitTask::Run() {
  // Migration runs first, before the standard resources and the cache are opened.
  FPresetsMigrator->Migrate();  // its answer does not matter here
  // Resources are opened in the standard folder and the bitmap cache in the preview cache folder;
  // the updater needs no folder.
  FResources->Initialize(GetStandardFolder());
  FBitmapCache->Initialize(GetPreviewCacheFolder());
  FUpdater->Initialize();
}

}  // namespace velvorin
