/*
 * Turns the toolkit's tablet and mouse events into reports to an IPenTabletCallback.
 * TWindowsInkListener installs itself as an event filter on a target object. Its eventFilter
 * passes tablet events to HandleEvent and presses of a real mouse to HandleMouseEvent, and never
 * consumes an event. FNear and FNearImplied record whether a pen is near and whether that was only
 * inferred from a pen event. TPenTabletWindowsInkDevice owns one listener: Initialize stores the
 * callback, works out presence and turns off event compression, and SetActive(true), which must
 * come after it, starts the listener on the application object with that callback.
 */
#include "input/WindowsInk.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include "services/Log.h"

namespace velvorin {

void DisablePointerEventCompression() {
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

void TWindowsInkListener::Start(QObject* Target, IPenTabletCallback* Callback) {
  // A second Start while already listening is ignored, so switching target or callback needs Stop
  // first.
  if (FTarget || !Target || !Callback) return;
  FTarget = Target;
  FCallback = Callback;
  FTarget->installEventFilter(this);
}

void TWindowsInkListener::Stop() {
  if (!FTarget) return;
  FTarget->removeEventFilter(this);
  FTarget = nullptr;
  FCallback = nullptr;
  // Clearing both flags makes the next Start begin with no pen near, so a stray mouse press cannot
  // report a leave.
  FNear = FNearImplied = false;
}

bool TWindowsInkListener::eventFilter(QObject*, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      // The error is logged and swallowed so that a failing report never escapes into the
      // toolkit's event dispatch.
      try {
        HandleEvent(static_cast<const QTabletEvent&>(*Event));
      } catch (const std::exception& e) {
        TLog<TWindowsInkListener>::Error(e, Format("Error processing tablet event %d", int(Event->type())));
      }
      break;
    case QEvent::MouseButtonPress: {
      const auto& mouse = static_cast<const QMouseEvent&>(*Event);
      const QInputDevice* device = mouse.device();
      // Only a press the toolkit did not synthesise, from a device of mouse type, counts; a mouse
      // press synthesised from the pen would otherwise end an implied proximity during the stroke.
      if (mouse.source() == Qt::MouseEventNotSynthesized && device && device->type() == QInputDevice::DeviceType::Mouse)
        HandleMouseEvent();
      break;
    }
    default:
      break;
  }
  // Returning false lets every event, handled or not, continue to its receiver.
  return false;
}

void TWindowsInkListener::Near(bool Value) {
  FNear = Value;
  FCallback->ReportProximity(Value);
}

void TWindowsInkListener::HandleMouseEvent() {
  // Only a proximity inferred from pen events is ended here; one the driver announced waits for
  // its leave event.
  if (!FCallback || !FNear || !FNearImplied) return;
  FNearImplied = false;
  Near(false);
}

void TWindowsInkListener::HandleEvent(const QTabletEvent& Event) {
  if (!FCallback) return;
  const QPointingDevice* device = Event.pointingDevice();
  const bool eraser = Event.pointerType() == QPointingDevice::PointerType::Eraser;
  const auto reportCursor = [&] {
    FCallback->ReportCursor(eraser ? TPenTabletCursor::Eraser : TPenTabletCursor::Pen,
                            device ? static_cast<int32_t>(device->uniqueId().numericId()) : -1);
  };
  switch (Event.type()) {
    case QEvent::TabletEnterProximity:
      FNearImplied = false;
      Near(true);
      reportCursor();
      return;
    case QEvent::TabletLeaveProximity:
      FNearImplied = false;
      Near(false);
      return;
    default:
      break;
  }
  // A driver without proximity events starts with, say, a TabletMove: FNear is false, so the
  // proximity is marked implied and reported before the cursor.
  if (!FNear) {
    FNearImplied = true;
    Near(true);
  }
  reportCursor();
  // A release reports only the cursor, so the last contact pressure stays in place.
  if (Event.type() == QEvent::TabletRelease) return;
  FCallback->ReportOrientation(static_cast<float>(Event.xTilt()), static_cast<float>(Event.yTilt()),
                               static_cast<float>(Event.rotation()));
  const bool hasPressure = device && device->capabilities().testFlag(QInputDevice::Capability::Pressure);
  if (!hasPressure) {
    FCallback->ReportData(1.0f);
  } else if (Event.buttons() != Qt::NoButton || Event.type() == QEvent::TabletPress) {
    FCallback->ReportData(static_cast<float>(Event.pressure()));
  }
}

TPenTabletWindowsInkDevice::TPenTabletWindowsInkDevice(std::shared_ptr<IMessenger> Messenger)
    : FMessenger(std::move(Messenger)), FPresence([] {
        for (const QInputDevice* device : QInputDevice::devices())
          if (device->type() == QInputDevice::DeviceType::Stylus ||
              device->type() == QInputDevice::DeviceType::Airbrush)
            return true;
        return false;
      }) {}

TPenTabletWindowsInkDevice::~TPenTabletWindowsInkDevice() { FListener.Stop(); }

void TPenTabletWindowsInkDevice::Initialize(IPenTabletCallback* Callback) {
  FCallback = Callback;
  // Without an application object the presence function is not called and the device counts as
  // absent.
  FPresent = QCoreApplication::instance() && FPresence();
  FActive = false;
  if (QCoreApplication::instance()) DisablePointerEventCompression();
}

void TPenTabletWindowsInkDevice::Release() {
  FListener.Stop();
  FCallback = nullptr;
  FPresent = false;
  FActive = false;
}

bool TPenTabletWindowsInkDevice::IsPresent() {
  TLog<TPenTabletWindowsInkDevice>::Info("IsPresent: %s", FPresent ? "True" : "False");
  return FPresent;
}

void TPenTabletWindowsInkDevice::SetActive(bool Value) {
  TLog<TPenTabletWindowsInkDevice>::Info("SetActive: %s", Value ? "True" : "False");
  FActive = Value;
  if (Value) {
    // Listening on the application object lets the filter see events for every window; a null
    // FCallback makes Start do nothing.
    FListener.Start(QCoreApplication::instance(), FCallback);
  } else {
    FListener.Stop();
  }
}

}  // namespace velvorin
