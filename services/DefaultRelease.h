#pragma once
// Shut-down step 4: the preferences are written again, the program's clipboard data
// is dropped and the resources container closes.
#include <memory>

#include "services/Task.h"
#include "commands/interfaces/Clipboard.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TStartupShutdownDefaultReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IStandardResources, IClipboard>;
  TStartupShutdownDefaultReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IStandardResources> resources,
      std::shared_ptr<IClipboard> clipboard);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DefaultRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IClipboard> FClipboard;
};

}  // namespace velvorin
