/*
 * Declares the pre-release shut-down task. It takes the messenger, error handler and preferences
 * for its base class plus the recovery information, and reports PreRelease as its task. Its
 * private Run does the work that Execute wraps.
 */
#pragma once
// Shut-down step 1: recovery copies stop and the existing ones become backups.
#include <memory>

#include "services/Task.h"
#include "services/interfaces/RecoveryInformation.h"

namespace velvorin {

class TStartupShutdownPreReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IRecoveryInformation>;
  TStartupShutdownPreReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IRecoveryInformation> recoveryInformation);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PreRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IRecoveryInformation> FRecoveryInformation;
};

}  // namespace velvorin
