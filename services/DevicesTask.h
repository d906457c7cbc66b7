/*
 * Adds the two pen services to the task base as protected shared pointers. The constructor passes
 * the messenger, error handler and preferences on to TStartupShutdownTaskBase and keeps the tablet
 * and calibration itself, so derived steps use them without their own fields.
 */
#pragma once
// The common base of the two pen-input steps: the pen tablet and its calibration.
#include <memory>

#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"
#include "services/Task.h"

namespace velvorin {

class TStartupShutdownDevicesTaskBase : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPenTablet, IPenCalibration>;
  // Takes the services in the order of the TInject list above, which is the same order the
  // container must supply them in.
  TStartupShutdownDevicesTaskBase(std::shared_ptr<IMessenger> messenger,
                                  std::shared_ptr<IErrorHandler> errorHandler,
                                  std::shared_ptr<IPreferences> preferences,
                                  std::shared_ptr<IPenTablet> penTablet,
                                  std::shared_ptr<IPenCalibration> penCalibration)
      : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
        FPenTablet(std::move(penTablet)),
        FPenCalibration(std::move(penCalibration)) {}

 protected:
  // Protected rather than private so that derived steps can reach both services directly.
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IPenCalibration> FPenCalibration;
};

}  // namespace velvorin
