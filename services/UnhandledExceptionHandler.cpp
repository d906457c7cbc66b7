/*
 * Routes unhandled exceptions from the application, the UI framework and the paint core to one
 * handler that logs them and, where allowed, shows an error. Enable and Disable install or remove
 * one forwarding callback per source, and FEnabled records which sources are hooked. The callbacks
 * reach the handler only through GInstance; the constructor sets it, and the destructor clears it
 * only if it still points at this object. HandleException always logs first, then asks
 * ShouldReport before showing the error through the container's IErrorHandler.
 */
#include "services/UnhandledExceptionHandler.h"

#include <atomic>
#include <exception>
#include <stdexcept>

#include "services/Log.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

namespace {

using Log = TLog<TUnhandledExceptionHandler>;

// The instance the hooks reach; hooks left installed after it is gone forward nothing.
std::atomic<TUnhandledExceptionHandler*> GInstance{nullptr};

TExceptionEvent Forwarder(TExceptionSource source) {
  // The callback captures only the source and ignores its text argument. It reads GInstance on
  // every call, so it never holds a handler that has been destroyed.
  return [source](std::exception_ptr error, const std::string&) {
    if (TUnhandledExceptionHandler* instance = GInstance.load())
      instance->HandleException(source, error);
  };
}

const char* LogText(TExceptionSource source) {
  switch (source) {
    case TExceptionSource::Application:
      return "Unhandled application exception";
    case TExceptionSource::PaintCore:
      return "Unhandled PaintCore exception";
    case TExceptionSource::UIFramework:
      return "Unhandled UIFramework exception";
  }
  return "Unhandled exception";
}

}  // namespace

TUnhandledExceptionHandler::TUnhandledExceptionHandler(std::shared_ptr<TContainer> container)
    : FContainer(std::move(container)) {
  GInstance.store(this);
}

TUnhandledExceptionHandler::~TUnhandledExceptionHandler() {
  TUnhandledExceptionHandler* self = this;
  // Clears the pointer only if it still names this object, so a handler constructed later stays
  // reachable.
  GInstance.compare_exchange_strong(self, nullptr);
}

bool TUnhandledExceptionHandler::Enable(TExceptionSources sources) {
  bool changed = false;
  for (size_t i = 0; i < EnumCount<TExceptionSource>(); ++i) {
    const auto source = static_cast<TExceptionSource>(i);
    // A source enters FEnabled only when Hook succeeds. If PaintCore has no paint engine, it stays
    // out and is tried again on the next Enable.
    if (sources.Contains(source) && !FEnabled.Contains(source) && Hook(source, true)) {
      FEnabled.Include(source);
      changed = true;
    }
  }
  return changed;
}

bool TUnhandledExceptionHandler::Disable(TExceptionSources sources) {
  bool changed = false;
  for (size_t i = 0; i < EnumCount<TExceptionSource>(); ++i) {
    const auto source = static_cast<TExceptionSource>(i);
    if (sources.Contains(source) && FEnabled.Contains(source)) {
      // Hook's result is ignored here: the source leaves FEnabled whatever Hook returns.
      Hook(source, false);
      FEnabled.Exclude(source);
      changed = true;
    }
  }
  return changed;
}

bool TUnhandledExceptionHandler::Hook(TExceptionSource source, bool on) {
  switch (source) {
    case TExceptionSource::Application:
      TExceptionHooks::SetApplicationEvent(on ? Forwarder(source) : TExceptionEvent());
      return true;
    case TExceptionSource::UIFramework:
      TExceptionHooks::SetFrameworkHook(on ? Forwarder(source) : TExceptionEvent());
      return true;
    case TExceptionSource::PaintCore:
      // Checked before Resolve, so a container without a paint engine gives a warning and false.
      if (!FContainer->IsRegistered<IPaintCoreErrorEvent>()) {
        Log::Warning("No paint engine to take over");
        return false;
      }
      FContainer->Resolve<IPaintCoreErrorEvent>()->SetOnError(on ? Forwarder(source)
                                                                 : TExceptionEvent());
      return true;
  }
  return false;
}

bool TUnhandledExceptionHandler::ShouldReport(TExceptionSource source) {
  // Without an error handler, nothing is shown for any source.
  if (!FContainer->IsRegistered<IErrorHandler>()) return false;
  // Application exceptions are always reported, and so are the other sources when there are no
  // preferences.
  if (source == TExceptionSource::Application || !FContainer->IsRegistered<IPreferences>())
    return true;
  const TPreferencesEntry entry = source == TExceptionSource::PaintCore
                                      ? TPreferencesEntry::PaintCoreErrorReporting
                                      : TPreferencesEntry::UIFrameworkErrorReporting;
  const TValue value = FContainer->Resolve<IPreferences>()->GetValue(entry);
  // Only a stored boolean false suppresses the report. A true or a non-boolean value reports.
  return !(IsBoolean(value) && !std::get<bool>(value));
}

void TUnhandledExceptionHandler::HandleException(TExceptionSource source,
                                                 const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to reach the exception's message. A null pointer logs only the source
    // text.
    if (error) std::rethrow_exception(error);
    Log::Error(LogText(source));
  } catch (const std::exception& e) {
    Log::Error(e, LogText(source));
  } catch (...) {
    Log::Error(std::string(LogText(source)) + ": unknown exception");
  }
  try {
    if (!ShouldReport(source)) return;
    // The number is the negated source value plus one: source value 0 gives -1, and value 2 gives
    // -3.
    const int32_t number = -(static_cast<int32_t>(source) + 1);
    FContainer->Resolve<IErrorHandler>()->ShowError(TErrorCode::UnhandledException,
                                                    TErrorArgs{number});
  } catch (const std::exception& e) {
    // The handler of last resort must not raise where it was called.
    Log::Error(e, "Failed to report an unhandled exception");
  }
}

}  // namespace velvorin
