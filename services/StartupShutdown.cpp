/*
 * Runs the start-up or shut-down steps in their fixed order, finding each one by its identifier
 * among the injected steps. Each step that returns is announced through the messenger. The first
 * failure stops the list and goes to the error handler.
 */
#include "services/StartupShutdown.h"

#include <exception>

#include "platform/Format.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TStartupShutdown>;

TStartupShutdown::TStartupShutdown(std::shared_ptr<IErrorHandler> ErrorHandler,
                                   std::shared_ptr<IMessenger> Messenger,
                                   std::vector<std::shared_ptr<IStartupShutdownTask>> Tasks)
    : FErrorHandler(std::move(ErrorHandler)),
      FMessenger(std::move(Messenger)),
      FTasks(std::move(Tasks)) {}

void TStartupShutdown::ExecuteTask(TStartupShutdownTask Id) {
  // The loop runs over a copy of the list taken at the call, and that copy holds each step alive
  // while it runs.
  const auto tasks = FTasks;
  std::shared_ptr<IStartupShutdownTask> found;
  for (const auto& task : tasks)
    if (task->Task() == Id) {
      found = task;
      break;
    }
  if (!found) throw ENotImplemented(Format("Task %s is not implemented", EnumName(Id)));
  found->Execute();
  // Sent only after Execute returns, so a step that throws is never announced.
  FMessenger->Send<TStartupShutdownTaskExecutedMessage>(this, Id);
}

void TStartupShutdown::Startup() {
  try {
    ExecuteTasks(StartupTasks);
  } catch (const std::exception& e) {
    Log::Error(e, "Startup failed");
    FErrorHandler->ShowError(TErrorCode::Startup, true);
  } catch (...) {
    Log::Error("Startup failed with an unknown exception");
    FErrorHandler->ShowError(TErrorCode::Startup, true);
  }
}

void TStartupShutdown::Shutdown() {
  try {
    ExecuteTasks(ShutdownTasks);
  } catch (const std::exception& e) {
    Log::Error(e, "Shutdown failed");
    FErrorHandler->ShowError(TErrorCode::Shutdown);
  } catch (...) {
    Log::Error("Shutdown failed with an unknown exception");
    FErrorHandler->ShowError(TErrorCode::Shutdown);
  }
}

}  // namespace velvorin
