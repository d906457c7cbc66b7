#pragma once
// Start-up step 10: pen input and its pressure calibration.
#include "services/startup/DevicesTask.h"

namespace velvorin {

class TStartupShutdownDevicesInitTask : public TStartupShutdownDevicesTaskBase {
 public:
  using TStartupShutdownDevicesTaskBase::TStartupShutdownDevicesTaskBase;

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DevicesInit; }
  void Execute() override;

 private:
  void Run();
};

}  // namespace velvorin
