/*
 * Startup and shutdown steps share this base. A derived step wraps its work in RunStartup or
 * RunShutdown, and any exception that work throws is logged under the step's class and task name,
 * then handed to the error handler instead of leaving the step.
 */
#include "services/Task.h"

#include <exception>

#include "platform/Format.h"
#include "platform/TypeName.h"
#include "tessel/Logger.h"

namespace velvorin {

TStartupShutdownTaskBase::TStartupShutdownTaskBase(std::shared_ptr<IMessenger> messenger,
                                                   std::shared_ptr<IErrorHandler> errorHandler,
                                                   std::shared_ptr<IPreferences> preferences)
    : FMessenger(std::move(messenger)),
      FErrorHandler(std::move(errorHandler)),
      FPreferences(std::move(preferences)) {}

void TStartupShutdownTaskBase::SendStatus(const std::string& text) {
  FMessenger->Send<TStartupShutdownStatusChangedMessage>(this, text, true);
}

// The status message is sent inside the try block, so a failure while sending it is reported like
// a failure of the body. A startup failure is shown with closeApplication set.
void TStartupShutdownTaskBase::RunStartup(const std::string& status, TErrorCode code,
                                          const std::function<void()>& body) {
  try {
    SendStatus(status);
    body();
  } catch (const std::exception& e) {
    Report(code, true, e.what());
  } catch (...) {
    Report(code, true, "unknown exception");
  }
}

// Unlike startup, no status is sent, and a failure is shown with closeApplication false, so the
// rest of the shutdown can go on.
void TStartupShutdownTaskBase::RunShutdown(TErrorCode code, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Report(code, false, e.what());
  } catch (...) {
    Report(code, false, "unknown exception");
  }
}

void TStartupShutdownTaskBase::Report(TErrorCode code, bool closeApplication,
                                      const std::string& failure) {
  // Logged under the step's own class name.
  TTesselLogger::Error(Format("{%s} Task %s failed: %s", SimpleTypeName(typeid(*this)),
                              EnumName(Task()), failure));
  FErrorHandler->ShowError(code, closeApplication);
}

}  // namespace velvorin
