#pragma once
// Shut-down step 4: the preferences are written again, the program's clipboard data
// is dropped and the resources container closes.
#include <memory>

#include "commands/interfaces/Clipboard.h"
#include "services/interfaces/StandardResources.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownDefaultReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IStandardResources, IClipboard>;
  TStartupShutdownDefaultReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IStandardResources> Resources,
      std::shared_ptr<IClipboard> Clipboard);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DefaultRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IClipboard> FClipboard;
};

}  // namespace velvorin
