/*
 * Implements the guards shared by the steps. Each runs a body inside try and turns any exception
 * into a log line plus a call to the error handler; for user files, it turns the exception into a
 * warning only.
 */
#include "services/startup/Task.h"

#include <exception>

#include "platform/Format.h"
#include "platform/TypeName.h"
#include "tessel/Logger.h"

namespace velvorin {

TStartupShutdownTaskBase::TStartupShutdownTaskBase(std::shared_ptr<IMessenger> Messenger,
                                                   std::shared_ptr<IErrorHandler> ErrorHandler,
                                                   std::shared_ptr<IPreferences> Preferences)
    : FMessenger(std::move(Messenger)),
      FErrorHandler(std::move(ErrorHandler)),
      FPreferences(std::move(Preferences)) {}

void TStartupShutdownTaskBase::SendStatus(const std::string& Text) {
  FMessenger->Send<TStartupShutdownStatusChangedMessage>(this, Text, true);
}

void TStartupShutdownTaskBase::RunStartup(const std::string& Status, TErrorCode Code,
                                          const std::function<void()>& Body) {
  try {
    // The status is sent inside the try, so a failure while sending it is also reported with the
    // step's code.
    SendStatus(Status);
    Body();
  } catch (const std::exception& e) {
    Report(Code, true, e.what());
  } catch (...) {
    // Exceptions not derived from std::exception still reach Report, with a fixed text.
    Report(Code, true, "unknown exception");
  }
}

void TStartupShutdownTaskBase::RunShutdown(TErrorCode Code, const std::function<void()>& Body) {
  try {
    Body();
  } catch (const std::exception& e) {
    Report(Code, false, e.what());
  } catch (...) {
    Report(Code, false, "unknown exception");
  }
}

// Never calls Report, so a failed read reaches only the log; the warning carries the step's class
// name and What.
bool TStartupShutdownTaskBase::ReadUserFile(const std::string& What, const std::function<void()>& Body) {
  try {
    Body();
    return true;
  } catch (const std::exception& e) {
    TTesselLogger::Warning(Format("{%s} %s skipped: %s", SimpleTypeName(typeid(*this)), What, e.what()));
  } catch (...) {
    TTesselLogger::Warning(Format("{%s} %s skipped", SimpleTypeName(typeid(*this)), What));
  }
  return false;
}

void TStartupShutdownTaskBase::Report(TErrorCode Code, bool CloseApplication,
                                      const std::string& Failure) {
  // Logged under the step's own class name.
  TTesselLogger::Error(Format("{%s} Task %s failed: %s", SimpleTypeName(typeid(*this)),
                              EnumName(Task()), Failure));
  // The log line is written before the error handler is called, whatever the handler does with
  // CloseApplication.
  FErrorHandler->ShowError(Code, CloseApplication, Failure);
}

}  // namespace velvorin
