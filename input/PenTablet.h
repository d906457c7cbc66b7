#pragma once
// The pen tablet service: holds every tablet back end, selects one by the preference
// PenTablet, and receives its reports: the pressure (read by the painting tools on
// their threads), whether a pen is near, and which stylus end is in use.
#include <atomic>
#include <memory>
#include <vector>

#include "input/FPUExceptions.h"
#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TPenTablet : public IPenTablet, public IPenTabletCallback {
 public:
  using TInject = velvorin::TInject<IMessenger, IPenCalibration, IPreferences, TArrayOf<IPenTabletDevice>>;
  TPenTablet(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IPenCalibration> PenCalibration,
             std::shared_ptr<IPreferences> Preferences, std::vector<std::shared_ptr<IPenTabletDevice>> Devices);

  void Initialize() override;
  void Release() override;
  bool IsPresent() override { return FActiveDevice != nullptr; }
  bool IsActive() override { return FActiveDevice && FActive.load(); }
  float GetPressure() override;
  float GetRawPressure() override;
  std::string GetDescription() override;
  TPenTabletInterface GetInterface() override;

  void ReportCursor(TPenTabletCursor Cursor, int32_t Ident) override;
  void ReportProximity(bool Entering) override;
  void ReportData(float Pressure) override;
  void ReportOrientation(float TiltX, float TiltY, float Rotation) override;

  // The pen's tilt and rotation as last reported (degrees).
  float GetTiltX() const { return FTiltX.load(); }
  float GetTiltY() const { return FTiltY.load(); }
  float GetRotation() const { return FRotation.load(); }
  TPenTabletCursor GetCursor() const { return FCursor; }

 private:
  std::shared_ptr<IPenTabletDevice> SelectDevice();
  std::shared_ptr<IPenTabletDevice> FindDevice(TPenTabletInterface Interface);

  TFPUExceptions FFPUExceptions;
  std::vector<std::shared_ptr<IPenTabletDevice>> FDevices;
  std::shared_ptr<IPenTabletDevice> FActiveDevice;
  std::atomic<bool> FActive{false};
  TPenTabletCursor FCursor = TPenTabletCursor::Pen;
  int32_t FIdent = -1;
  std::atomic<float> FPressure{0.0f};
  std::atomic<float> FTiltX{0.0f}, FTiltY{0.0f}, FRotation{0.0f};
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IPenCalibration> FPenCalibration;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
