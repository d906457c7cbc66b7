/*
 * Declares the counterpart of PostInit, which calls Initialize on the same recovery information at
 * start-up; this step takes it through the last type in TInject.
 */
#pragma once
// Shut-down step 1: recovery copies stop and the existing ones become backups.
#include <memory>

#include "services/interfaces/RecoveryInformation.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPreReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IRecoveryInformation>;
  TStartupShutdownPreReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IRecoveryInformation> RecoveryInformation);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PreRelease; }
  void Execute() override;

 private:
  void Run();
  // Set in the constructor and used only by Run.
  std::shared_ptr<IRecoveryInformation> FRecoveryInformation;
};

}  // namespace velvorin
