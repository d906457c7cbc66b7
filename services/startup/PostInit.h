#pragma once
// Start-up step 13: the scheduled update check starts in the background, the user
// receives the standard welcome-messages file when he has none, and recovery copies
// start.
#include <memory>
#include <string>

#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/RecoveryInformation.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPostInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IProductUpdater,
                                    IRecoveryInformation>;
  TStartupShutdownPostInitTask(std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IErrorHandler> ErrorHandler,
                               std::shared_ptr<IPreferences> Preferences,
                               std::shared_ptr<IProductUpdater> Updater,
                               std::shared_ptr<IRecoveryInformation> RecoveryInformation);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PostInit; }
  void Execute() override;

  // Copies source to target unless target exists; every failure is swallowed.
  static void CopyMessagesFile(const std::string& Source, const std::string& Target) noexcept;

 private:
  void Run();
  std::shared_ptr<IProductUpdater> FUpdater;
  std::shared_ptr<IRecoveryInformation> FRecoveryInformation;
};

}  // namespace velvorin
