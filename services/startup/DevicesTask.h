/*
 * The init and release pen steps inherit this constructor and reach the tablet and calibration
 * only through the two protected fields, calling Initialize on them at start-up and Release at
 * shut-down.
 */
#pragma once
// The common base of the two pen-input steps: the pen tablet and its calibration.
#include <memory>

#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownDevicesTaskBase : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPenTablet, IPenCalibration>;
  // The parameters match the types listed in TInject, in the same order; the first three go to the
  // common base.
  TStartupShutdownDevicesTaskBase(std::shared_ptr<IMessenger> Messenger,
                                  std::shared_ptr<IErrorHandler> ErrorHandler,
                                  std::shared_ptr<IPreferences> Preferences,
                                  std::shared_ptr<IPenTablet> PenTablet,
                                  std::shared_ptr<IPenCalibration> PenCalibration)
      : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
        FPenTablet(std::move(PenTablet)),
        FPenCalibration(std::move(PenCalibration)) {}

 protected:
  // Protected rather than private so that each derived step's Run can use them directly.
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IPenCalibration> FPenCalibration;
};

}  // namespace velvorin
