/*
 * Routes exceptions from the application, the control set's framework hook and the paint engine to
 * one handler object. Each hook is a forwarder that reads the published instance at call time, so
 * installed hooks hold no reference to the handler. Enable and Disable install or clear hooks per
 * source and track the result in FEnabled. HandleException logs the exception, then asks the error
 * handler to show UnhandledException with a number derived from the source, unless ShouldReport
 * declines.
 */
#include "services/errors/UnhandledExceptionHandler.h"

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

TExceptionEvent Forwarder(TExceptionSource Source) {
  // The event's text argument is ignored; only the captured source and the exception pointer are
  // passed on.
  return [Source](std::exception_ptr Error, const std::string&) {
    if (TUnhandledExceptionHandler* instance = GInstance.load())
      instance->HandleException(Source, Error);
  };
}

const char* LogText(TExceptionSource Source) {
  switch (Source) {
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

TUnhandledExceptionHandler::TUnhandledExceptionHandler(std::shared_ptr<TContainer> Container)
    : FContainer(std::move(Container)) {
  GInstance.store(this);
}

TUnhandledExceptionHandler::~TUnhandledExceptionHandler() {
  TUnhandledExceptionHandler* self = this;
  // Clears the pointer only if it still names this object, so a newer instance's registration
  // survives.
  GInstance.compare_exchange_strong(self, nullptr);
}

bool TUnhandledExceptionHandler::Enable(TExceptionSources Sources) {
  bool changed = false;
  for (size_t i = 0; i < EnumCount<TExceptionSource>(); ++i) {
    const auto source = static_cast<TExceptionSource>(i);
    // Marked enabled only if the hook was installed. An already enabled source is skipped, so
    // enabling twice returns false the second time.
    if (Sources.Contains(source) && !FEnabled.Contains(source) && Hook(source, true)) {
      FEnabled.Include(source);
      changed = true;
    }
  }
  return changed;
}

bool TUnhandledExceptionHandler::Disable(TExceptionSources Sources) {
  bool changed = false;
  for (size_t i = 0; i < EnumCount<TExceptionSource>(); ++i) {
    const auto source = static_cast<TExceptionSource>(i);
    if (Sources.Contains(source) && FEnabled.Contains(source)) {
      // Excluded even if Hook returns false, for example when no paint engine is registered any
      // more.
      Hook(source, false);
      FEnabled.Exclude(source);
      changed = true;
    }
  }
  return changed;
}

bool TUnhandledExceptionHandler::Hook(TExceptionSource Source, bool Install) {
  switch (Source) {
    case TExceptionSource::Application:
      TExceptionHooks::SetApplicationEvent(Install ? Forwarder(Source) : TExceptionEvent());
      return true;
    case TExceptionSource::UIFramework:
      TExceptionHooks::SetFrameworkHook(Install ? Forwarder(Source) : TExceptionEvent());
      return true;
    case TExceptionSource::PaintCore:
      // Without a registered paint engine the hook cannot be set, so Enable leaves PaintCore out.
      if (!FContainer->IsRegistered<IPaintCoreErrorEvent>()) {
        Log::Warning("No paint engine to take over");
        return false;
      }
      FContainer->Resolve<IPaintCoreErrorEvent>()->SetOnError(Install ? Forwarder(Source)
                                                                 : TExceptionEvent());
      return true;
  }
  return false;
}

bool TUnhandledExceptionHandler::ShouldReport(TExceptionSource Source) {
  if (!FContainer->IsRegistered<IErrorHandler>()) return false;
  // Application exceptions always report; other sources report when no preferences service exists.
  if (Source == TExceptionSource::Application || !FContainer->IsRegistered<IPreferences>())
    return true;
  const TPreferencesEntry entry = Source == TExceptionSource::PaintCore
                                      ? TPreferencesEntry::PaintCoreErrorReporting
                                      : TPreferencesEntry::UIFrameworkErrorReporting;
  const TValue value = FContainer->Resolve<IPreferences>()->GetValue(entry);
  // Only an explicit false turns reporting off; an unset or non-boolean value still reports.
  return !(IsBoolean(value) && !std::get<bool>(value));
}

void TUnhandledExceptionHandler::HandleException(TExceptionSource Source,
                                                 const std::exception_ptr& Error) {
  try {
    // Rethrown only to reach the message for the log; a null pointer logs the bare text.
    if (Error) std::rethrow_exception(Error);
    Log::Error(LogText(Source));
  } catch (const std::exception& e) {
    Log::Error(e, LogText(Source));
  } catch (...) {
    Log::Error(std::string(LogText(Source)) + ": unknown exception");
  }
  try {
    if (!ShouldReport(Source)) return;
    // Ordinal 0 gives -1, 1 gives -2, 2 gives -3.
    const int32_t number = -(static_cast<int32_t>(Source) + 1);
    FContainer->Resolve<IErrorHandler>()->ShowError(TErrorCode::UnhandledException,
                                                    TErrorArgs{number});
  } catch (const std::exception& e) {
    // The handler of last resort must not raise where it was called.
    Log::Error(e, "Failed to report an unhandled exception");
  }
}

}  // namespace velvorin
