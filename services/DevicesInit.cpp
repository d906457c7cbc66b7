/*
 * Start-up task that initializes the pen tablet and then its calibration, run through the base's
 * start-up runner.
 */
#include "services/DevicesInit.h"

namespace velvorin {

// The messenger, error handler and preferences go to the base, and the task keeps only the two
// device services.
TStartupShutdownDevicesInitTask::TStartupShutdownDevicesInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPenTablet> penTablet,
      std::shared_ptr<IPenCalibration> penCalibration)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPenTablet(std::move(penTablet)),
      FPenCalibration(std::move(penCalibration)) {}

void TStartupShutdownDevicesInitTask::Execute() {
  RunStartup("Initializing Devices", TErrorCode::StartupDevicesInit, [this] { Run(); });
}

void TStartupShutdownDevicesInitTask::Run() {
  FPenTablet->Initialize();
  FPenCalibration->Initialize();
}

}  // namespace velvorin
