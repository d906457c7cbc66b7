#include "services/startup/DevicesRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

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
