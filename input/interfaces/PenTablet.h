#pragma once
// The pen-tablet service: where pen data other than the pointer position enters the
// system (pressure, whether a pen is near the tablet, which end of the stylus is in
// use), and the back ends that deliver it. Operations added after the first ones
// answer what a service without a pen answers.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {

enum class TPenTabletCursor : uint8_t { Pen, Eraser };
VELVORIN_ENUM_NAMES(TPenTabletCursor, "Pen", "Eraser");
enum class TPenTabletInterface : uint8_t { Wintab, WindowsInk };
VELVORIN_ENUM_NAMES(TPenTabletInterface, "Wintab", "WindowsInk");
// The value type of the preference PenTablet.
enum class TPenTabletActiveDevice : uint8_t { AutoDetect, Wintab, WindowsInk };
VELVORIN_ENUM_NAMES(TPenTabletActiveDevice, "AutoDetect", "Wintab", "WindowsInk");

// The stylus end (or the physical stylus) changed; carries the new end.
class TPenTabletActiveCursorChangedMessage : public TValueMessage<TPenTabletCursor> {
 public:
  using TValueMessage::TValueMessage;
};

class IPenTablet {
 public:
  virtual ~IPenTablet() = default;
  // Initialises every registered device, chooses the one to use and activates it.
  virtual void Initialize() = 0;
  // Deactivates the active device and releases every device.
  virtual void Release() = 0;
  virtual bool IsPresent() = 0;
  // May be empty.
  virtual std::string GetDescription() = 0;
  // A device was chosen and a pen is near the tablet.
  virtual bool IsActive() { return false; }
  // The calibrated pressure, 0 .. 1; any thread.
  virtual float GetPressure() { return 1.0f; }
  // The pressure as the device reported it; exactly 1 while no pen is near. Any thread.
  virtual float GetRawPressure() { return 1.0f; }
  virtual TPenTabletInterface GetInterface() { return TPenTabletInterface::Wintab; }
};

// How the back ends report to the service; main thread.
class IPenTabletCallback {
 public:
  virtual ~IPenTabletCallback() = default;
  virtual void ReportCursor(TPenTabletCursor Cursor, int32_t Ident) = 0;
  virtual void ReportProximity(bool Entering) = 0;
  virtual void ReportData(float Pressure) = 0;
  // The pen's tilt towards +X and +Y and its rotation about its axis, in degrees, as
  // far as the device gives them.
  virtual void ReportOrientation(float /*TiltX*/, float /*TiltY*/, float /*Rotation*/) {}
};

// One back end (Qt tablet events, WinTab).
class IPenTabletDevice {
 public:
  virtual ~IPenTabletDevice() = default;
  virtual void Initialize(IPenTabletCallback* Callback) = 0;
  virtual void Release() = 0;
  virtual bool IsPresent() = 0;
  virtual void SetActive(bool Value) = 0;
  virtual TPenTabletInterface GetInterface() = 0;
  // Among back ends of one kind the lower number wins.
  virtual int32_t GetPriority() = 0;
  virtual std::string GetDescription() = 0;
};

}  // namespace velvorin
