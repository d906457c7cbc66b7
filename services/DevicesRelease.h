#pragma once
// Shut-down step 7: pen input is released and the calibration is written into the
// preferences, which are saved once more so that the calibration survives the exit.
#include <memory>

#include "services/Task.h"
#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"

namespace velvorin {

class TStartupShutdownDevicesReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPenTablet, IPenCalibration>;
  TStartupShutdownDevicesReleaseTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPenTablet> penTablet,
      std::shared_ptr<IPenCalibration> penCalibration);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::DevicesRelease; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IPenCalibration> FPenCalibration;
};

}  // namespace velvorin
