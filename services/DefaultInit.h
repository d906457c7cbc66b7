/*
 * Declares the start-up task that passes messenger, error handler and preferences to the shared
 * task base. It keeps the presets migrator, standard resources, updater and bitmap cache for its
 * own work. TInject lists the constructor's dependencies in parameter order. Execute wraps the
 * private Run in the base's start-up handling, and Task identifies the task as DefaultInit.
 */
#pragma once
// Start-up step 3: presets of an earlier version are migrated, the standard resources
// open, the preview cache opens and the updater is prepared.
#include <memory>

#include "services/Task.h"
#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TStartupShutdownDefaultInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPresetsMigrator, IStandardResources, IProductUpdater, IBitmapCache>;
  TStartupShutdownDefaultInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPresetsMigrator> presetsMigrator,
      std::shared_ptr<IStandardResources> resources,
      std::shared_ptr<IProductUpdater> updater,
      std::shared_ptr<IBitmapCache> bitmapCache);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DefaultInit; }
  void Execute() override;

 private:
  // Kept private so that the steps run only through Execute's wrapping.
  void Run();
  std::shared_ptr<IPresetsMigrator> FPresetsMigrator;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IProductUpdater> FUpdater;
  std::shared_ptr<IBitmapCache> FBitmapCache;
};

}  // namespace velvorin
