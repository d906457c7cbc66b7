/*
 * Shut-down task whose Execute hands Run to RunShutdown with the ShutdownPreRelease error code;
 * Run only calls Release on the recovery information it was given.
 */
#include "services/PreRelease.h"

namespace velvorin {

TStartupShutdownPreReleaseTask::TStartupShutdownPreReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IRecoveryInformation> recoveryInformation)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FRecoveryInformation(std::move(recoveryInformation)) {}

void TStartupShutdownPreReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPreRelease, [this] { Run(); });
}

void TStartupShutdownPreReleaseTask::Run() {
  FRecoveryInformation->Release();
}

}  // namespace velvorin
