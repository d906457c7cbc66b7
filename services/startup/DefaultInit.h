/*
 * Declares the start-up task that opens the program's base services. The container builds it from
 * the seven services listed in TInject, in the same order as the constructor's parameters. Task
 * reports which step the task is, Execute runs it through the base class's start-up handling, and
 * the private Run does the work itself.
 */
#pragma once
// Start-up step 3: presets of an earlier version are migrated, the standard resources
// open, the preview cache opens and the updater is prepared.
#include <memory>

#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/StandardResources.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownDefaultInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPresetsMigrator, IStandardResources, IProductUpdater, IBitmapCache>;
  TStartupShutdownDefaultInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPresetsMigrator> PresetsMigrator,
      std::shared_ptr<IStandardResources> Resources,
      std::shared_ptr<IProductUpdater> Updater,
      std::shared_ptr<IBitmapCache> BitmapCache);

  // Tells callers which start-up step this task is.
  TStartupShutdownTask Task() override { return TStartupShutdownTask::DefaultInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPresetsMigrator> FPresetsMigrator;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IProductUpdater> FUpdater;
  std::shared_ptr<IBitmapCache> FBitmapCache;
};

}  // namespace velvorin
