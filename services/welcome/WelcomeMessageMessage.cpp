/*
 * Shows start-up welcome messages through the welcome service and runs the window's menu command
 * only when one was shown; any exception is logged, reported and gives false.
 */
#include "services/welcome/WelcomeMessageMessage.h"

#include <exception>

namespace velvorin {

bool TWelcomeMessageMessage::Show() {
  try {
    const TWelcomeMessageShowResult shown = FWelcomeMessage->ShowMessages(TWelcomeMessageOrigin::Startup);
    if (shown.Result && !shown.RunCommand.empty()) FMenuCommandFactory->Execute(shown.RunCommand);
    return shown.Result;
  } catch (const std::exception& e) {
    Log::Error("Failed to show the welcome message: %s", e.what());
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
    return false;
  }
}

}  // namespace velvorin
