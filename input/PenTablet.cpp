/*
 * Implements the pen tablet service. Initialize starts every back end with this object as its
 * callback and then picks one device; Release deactivates it again. Back ends write their reports
 * into atomics, which GetPressure can read from other threads, and the raw pressure is passed
 * through the calibration curve. A proximity report also switches the floating-point state of the
 * thread that delivers it.
 */
#include "input/PenTablet.h"

#include <algorithm>

#include "services/Common.h"
#include "services/Preferences.h"

namespace velvorin {

TPenTablet::TPenTablet(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IPenCalibration> PenCalibration,
                       std::shared_ptr<IPreferences> Preferences,
                       std::vector<std::shared_ptr<IPenTabletDevice>> Devices)
    : FDevices(std::move(Devices)),
      FMessenger(std::move(Messenger)),
      FPenCalibration(std::move(PenCalibration)),
      FPreferences(std::move(Preferences)) {}

void TPenTablet::Initialize() {
  // Devices are initialized before the selection because FindDevice asks IsPresent, and the WinTab
  // back end only knows its presence after Initialize.
  for (const auto& device : FDevices) device->Initialize(this);
  FActiveDevice = SelectDevice();
  if (FActiveDevice) FActiveDevice->SetActive(true);
}

std::shared_ptr<IPenTabletDevice> TPenTablet::SelectDevice() {
  const std::string text = FPreferences ? TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::PenTablet))
                                        : std::string("AutoDetect");
  // Without preferences the choice is AutoDetect; a stored name that matches no enum value selects
  // no device.
  const std::optional<TPenTabletActiveDevice> choice = EnumFromName<TPenTabletActiveDevice>(text);
  if (!choice) return nullptr;
  switch (*choice) {
    case TPenTabletActiveDevice::AutoDetect: {
      auto device = FindDevice(TPenTabletInterface::Wintab);
      // AutoDetect prefers WinTab and uses Windows Ink only when no WinTab device is present.
      return device ? device : FindDevice(TPenTabletInterface::WindowsInk);
    }
    case TPenTabletActiveDevice::Wintab:
      return FindDevice(TPenTabletInterface::Wintab);
    case TPenTabletActiveDevice::WindowsInk:
      return FindDevice(TPenTabletInterface::WindowsInk);
  }
  return nullptr;
}

std::shared_ptr<IPenTabletDevice> TPenTablet::FindDevice(TPenTabletInterface Interface) {
  std::shared_ptr<IPenTabletDevice> best;
  for (const auto& device : FDevices) {
    if (device->GetInterface() != Interface || !device->IsPresent()) continue;
    // The lowest priority value wins; on equal priority the device earlier in the list is kept.
    if (!best || device->GetPriority() < best->GetPriority()) best = device;
  }
  return best;
}

void TPenTablet::Release() {
  if (FActiveDevice) FActiveDevice->SetActive(false);
  FActiveDevice.reset();
  for (const auto& device : FDevices) device->Release();
}

// When no pen is near or no device is active, callers get full pressure 1.
float TPenTablet::GetRawPressure() { return IsActive() ? FPressure.load() : 1.0f; }

float TPenTablet::GetPressure() {
  const float raw = GetRawPressure();
  return FPenCalibration ? FPenCalibration->GetPressure(raw) : raw;
}

std::string TPenTablet::GetDescription() { return FActiveDevice ? FActiveDevice->GetDescription() : std::string(); }

TPenTabletInterface TPenTablet::GetInterface() {
  return FActiveDevice ? FActiveDevice->GetInterface() : TPenTabletInterface::Wintab;
}

void TPenTablet::ReportCursor(TPenTabletCursor Cursor, int32_t Ident) {
  // A repeated report of the same end and physical id sends no message.
  if (Cursor == FCursor && Ident == FIdent) return;
  FCursor = Cursor;
  FIdent = Ident;
  if (FMessenger) FMessenger->Send<TPenTabletActiveCursorChangedMessage>(this, Cursor);
}

void TPenTablet::ReportProximity(bool Entering) {
  FActive = Entering;
  // Pressure resets to 1 on both entering and leaving, so a value left from the previous contact
  // is not read before new data arrives.
  FPressure = 1.0f;
  if (Entering) {
    FFPUExceptions.SetCompatible();
  } else {
    FFPUExceptions.SetOriginal();
  }
}

void TPenTablet::ReportData(float Pressure) { FPressure = ClampSingle(Pressure, 0.0f, 1.0f); }

void TPenTablet::ReportOrientation(float TiltX, float TiltY, float Rotation) {
  FTiltX = TiltX;
  FTiltY = TiltY;
  FRotation = Rotation;
}

}  // namespace velvorin
