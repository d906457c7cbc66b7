/*
 * Runs start-up step 3 under the base class's start-up runner with its label and error code. Run
 * then works through the four services in a fixed order.
 */
#include "services/DefaultInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownDefaultInitTask::TStartupShutdownDefaultInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPresetsMigrator> presetsMigrator,
      std::shared_ptr<IStandardResources> resources,
      std::shared_ptr<IProductUpdater> updater,
      std::shared_ptr<IBitmapCache> bitmapCache)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPresetsMigrator(std::move(presetsMigrator)),
      FResources(std::move(resources)),
      FUpdater(std::move(updater)),
      FBitmapCache(std::move(bitmapCache)) {}

void TStartupShutdownDefaultInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupDefaultInit, [this] { Run(); });
}

void TStartupShutdownDefaultInitTask::Run() {
  FPresetsMigrator->Migrate();  // its answer does not matter here
  // The resources load from the Standard folder under the program folder. The bitmap cache uses
  // the preview cache under the local cache folder. Both names are derived again from the root
  // folders at each call.
  FResources->Initialize(GetStandardFolder());
  FBitmapCache->Initialize(GetPreviewCacheFolder());
  FUpdater->Initialize();
}

}  // namespace velvorin
