/*
 * Declares the start-up task that loads the preset libraries; it is built by injection from the
 * four services named in TInject.
 */
#pragma once
// Start-up step 8: every preset library, the shipped presets before the user's own.
#include <memory>

#include "presets/interfaces/Presets.h"
#include "services/Task.h"

namespace velvorin {

class TStartupShutdownPresetsInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPresets>;
  TStartupShutdownPresetsInitTask(std::shared_ptr<IMessenger> messenger,
                                  std::shared_ptr<IErrorHandler> errorHandler,
                                  std::shared_ptr<IPreferences> preferences,
                                  std::shared_ptr<IPresets> presets);

  // The step this task stands for in the start-up sequence.
  TStartupShutdownTask Task() override { return TStartupShutdownTask::PresetsInit; }
  void Execute() override;

 private:
  void Run();
  // Source of every library Run loads.
  std::shared_ptr<IPresets> FPresets;
};

}  // namespace velvorin
