#pragma once
// Shut-down step 3: the preferences, the user's colour set and document sizes are
// written and the brush library is released. A failing call skips the later ones.
#include <memory>

#include "presets/interfaces/Presets.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPresetsReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPresets>;
  TStartupShutdownPresetsReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPresets> Presets);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PresetsRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPresets> FPresets;
};

}  // namespace velvorin
