/*
 * Declares a start-up task that keeps its own pointers to the pen tablet and the pen calibration,
 * next to the messenger, error handler and preferences its constructor also takes.
 */
#pragma once
// Start-up step 10: pen input and its pressure calibration.
#include <memory>

#include "services/Task.h"
#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"

namespace velvorin {

class TStartupShutdownDevicesInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPenTablet, IPenCalibration>;
  // Takes the five services in the same order as the TInject list names them.
  TStartupShutdownDevicesInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<IPenTablet> penTablet,
      std::shared_ptr<IPenCalibration> penCalibration);

  // Returns the fixed tag DevicesInit, which tells this task apart from the other start-up and
  // shut-down steps.
  TStartupShutdownTask Task() override { return TStartupShutdownTask::DevicesInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IPenCalibration> FPenCalibration;
};

}  // namespace velvorin
