/*
 * Shut-down step that releases the recovery information: the constructor keeps it beside the
 * common services, Execute hands Run to RunShutdown with ShutdownPreRelease, and Run calls Release
 * once.
 */
#include "services/startup/PreRelease.h"

namespace velvorin {

TStartupShutdownPreReleaseTask::TStartupShutdownPreReleaseTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IRecoveryInformation> RecoveryInformation)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FRecoveryInformation(std::move(RecoveryInformation)) {}

void TStartupShutdownPreReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownPreRelease, [this] { Run(); });
}

void TStartupShutdownPreReleaseTask::Run() {
  FRecoveryInformation->Release();
}

}  // namespace velvorin
