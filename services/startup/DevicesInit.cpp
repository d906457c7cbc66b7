/*
 * Pen-input start-up step: Execute hands Run to RunStartup, and Run initializes the tablet before
 * its calibration.
 */
#include "services/startup/DevicesInit.h"

namespace velvorin {

void TStartupShutdownDevicesInitTask::Execute() {
  RunStartup("Initializing Devices", TErrorCode::StartupDevicesInit, [this] { Run(); });
}

void TStartupShutdownDevicesInitTask::Run() {
  FPenTablet->Initialize();
  FPenCalibration->Initialize();
}

}  // namespace velvorin
