/*
 * Declares the presets step, which takes the presets collection besides the three common services;
 * its Run loads each library from it.
 */
#pragma once
// Start-up step 8: every preset library, the shipped presets before the user's own.
#include <memory>

#include "presets/interfaces/Presets.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPresetsInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPresets>;
  TStartupShutdownPresetsInitTask(std::shared_ptr<IMessenger> Messenger,
                                  std::shared_ptr<IErrorHandler> ErrorHandler,
                                  std::shared_ptr<IPreferences> Preferences,
                                  std::shared_ptr<IPresets> Presets);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PresetsInit; }
  void Execute() override;

 private:
  void Run();
  // The source of each library Run loads, from document sizes to palette layouts.
  std::shared_ptr<IPresets> FPresets;
};

}  // namespace velvorin
