#pragma once
// The pen back end of the desktop: the toolkit's tablet events (pressure, tilt,
// rotation, the eraser end, proximity), which the application object receives for
// every window. The listener only observes them; the windows still get every event.
#include <QObject>
#include <functional>
#include <memory>

#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "services/interfaces/Messenger.h"

class QTabletEvent;

namespace velvorin {

class TWindowsInkListener : public QObject {
 public:
  TWindowsInkListener() = default;
  ~TWindowsInkListener() override { Stop(); }

  // Observes the tablet events reaching Target (the application object, or one window
  // such as the calibration window). Nothing when active already or without a callback.
  void Start(QObject* Target, IPenTabletCallback* Callback);
  void Stop();
  bool Active() const { return FTarget != nullptr; }

  // One tablet event: the reports it gives. Pressure: a device without a pressure axis
  // reports full pressure; one with an axis reports what the pen presses while it
  // touches, and neither hovering nor the release changes the last contact pressure.
  // Every event tells which end is in use. Some drivers send no proximity events: a
  // pen event then stands for the pen's coming near, and the next press of a real
  // mouse for its going away.
  void HandleEvent(const QTabletEvent& Event);
  // A pointer event of the mouse itself (not one the toolkit made from a pen event).
  void HandleMouseEvent();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Near(bool Value);

  QObject* FTarget = nullptr;
  IPenTabletCallback* FCallback = nullptr;
  bool FNear = false;
  // Near only because a pen event came, not because the driver said so.
  bool FNearImplied = false;
};

class TPenTabletWindowsInkDevice : public IPenTabletDevice {
 public:
  using TInject = velvorin::TInject<IMessenger>;
  explicit TPenTabletWindowsInkDevice(std::shared_ptr<IMessenger> Messenger);
  ~TPenTabletWindowsInkDevice() override;

  // Whether a pen can deliver data here: a stylus among the input devices. Tests
  // replace the question.
  using TPresence = std::function<bool()>;
  void SetPresence(TPresence Value) { FPresence = std::move(Value); }

  void Initialize(IPenTabletCallback* Callback) override;
  void Release() override;
  bool IsPresent() override;
  // Selecting the device starts listening on the application object.
  void SetActive(bool Value) override;
  TPenTabletInterface GetInterface() override { return TPenTabletInterface::WindowsInk; }
  int32_t GetPriority() override { return 100; }
  std::string GetDescription() override { return "Windows Ink (Pressure: 0-1024)"; }
  TWindowsInkListener& Listener() { return FListener; }

 private:
  TWindowsInkListener FListener;
  IPenTabletCallback* FCallback = nullptr;
  bool FPresent = false;
  bool FActive = false;
  std::shared_ptr<IMessenger> FMessenger;
  TPresence FPresence;
};

// Pointer input is never coalesced: every move and every tablet sample of a stroke
// reaches the tools.
void DisablePointerEventCompression();

}  // namespace velvorin
