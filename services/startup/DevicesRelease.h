#pragma once
// Shut-down step 7: pen input is released and the calibration is written into the
// preferences, which are saved once more so that the calibration survives the exit.
#include "services/startup/DevicesTask.h"

namespace velvorin {

class TStartupShutdownDevicesReleaseTask : public TStartupShutdownDevicesTaskBase {
 public:
  using TStartupShutdownDevicesTaskBase::TStartupShutdownDevicesTaskBase;

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DevicesRelease; }
  void Execute() override;

 private:
  void Run();
};

}  // namespace velvorin
