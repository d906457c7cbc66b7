#include "services/DevicesRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownDevicesReleaseTask::TStartupShutdownDevicesReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPenTablet> penTablet,
      std::shared_ptr<IPenCalibration> penCalibration)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPenTablet(std::move(penTablet)),
      FPenCalibration(std::move(penCalibration)) {}

void TStartupShutdownDevicesReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownDevicesRelease, [this] { Run(); });
}

void TStartupShutdownDevicesReleaseTask::Run() {
  FPenTablet->Release();
  FPenCalibration->Release();
  // The calibration stores its values into the preferences when it is released, after
  // the earlier steps wrote the file; without this save every change would be lost.
  FPreferences->SaveTo(GetPreferencesFileName());
}

}  // namespace velvorin
