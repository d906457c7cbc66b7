/*
 * Startup step that runs the tools' Initialize under the status "Initializing Tools". An exception
 * from it is reported as StartupToolsInit and shown with closeApplication set.
 */
#include "services/ToolsInit.h"

namespace velvorin {

TStartupShutdownToolsInitTask::TStartupShutdownToolsInitTask(
      std::shared_ptr<IMessenger> messenger,
      std::shared_ptr<IErrorHandler> errorHandler,
      std::shared_ptr<IPreferences> preferences,
      std::shared_ptr<ITools> tools)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FTools(std::move(tools)) {}

void TStartupShutdownToolsInitTask::Execute() {
  RunStartup("Initializing Tools", TErrorCode::StartupToolsInit, [this] { Run(); });
}

void TStartupShutdownToolsInitTask::Run() {
  FTools->Initialize();
}

}  // namespace velvorin
