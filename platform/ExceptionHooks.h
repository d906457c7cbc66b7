#pragma once
// Where exceptions that escaped every handler are delivered: the application's
// exception event (an exception that reached the event loop) and the control set's
// framework hook (one caught in a control's painting, mouse or drag handling).
// Qt-free and header-only, so that the services can install their handler without
// depending on the user-interface libraries.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace velvorin {

// Receives the exception and, for the framework hook, the name of the class that
// caught it.
using TExceptionEvent = std::function<void(std::exception_ptr error, const std::string& where)>;

class TExceptionHooks {
 public:
  static void SetApplicationEvent(TExceptionEvent Event) { Set(Application(), std::move(Event)); }
  static void SetFrameworkHook(TExceptionEvent Hook) { Set(Framework(), std::move(Hook)); }
  static bool HasApplicationEvent() { return static_cast<bool>(Get(Application())); }
  static bool HasFrameworkHook() { return static_cast<bool>(Get(Framework())); }

  // False when no event is set, so the caller can fall back to its own reporting.
  static bool RaiseApplicationEvent(std::exception_ptr Error, const std::string& Where = {}) {
    return Call(Application(), std::move(Error), Where);
  }
  static bool RaiseFrameworkHook(std::exception_ptr Error, const std::string& Where = {}) {
    return Call(Framework(), std::move(Error), Where);
  }

  // The text of an exception for log lines.
  static std::string Describe(const std::exception_ptr& Error) {
    try {
      if (Error) std::rethrow_exception(Error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown exception";
    }
    return {};
  }

 private:
  struct TSlot {
    std::mutex Lock;
    TExceptionEvent Event;
  };
  static TSlot& Application() {
    static TSlot slot;
    return slot;
  }
  static TSlot& Framework() {
    static TSlot slot;
    return slot;
  }
  static void Set(TSlot& Slot, TExceptionEvent Event) {
    std::lock_guard lock(Slot.Lock);
    Slot.Event = std::move(Event);
  }
  static TExceptionEvent Get(TSlot& Slot) {
    std::lock_guard lock(Slot.Lock);
    return Slot.Event;
  }
  static bool Call(TSlot& Slot, std::exception_ptr Error, const std::string& Where) {
    TExceptionEvent event = Get(Slot);  // called outside the lock: it may show a window
    if (!event) return false;
    event(std::move(Error), Where);
    return true;
  }
};

}  // namespace velvorin
