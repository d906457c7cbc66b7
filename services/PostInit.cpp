#include "services/PostInit.h"

#include <filesystem>
#include <system_error>

#include "platform/Thread.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPostInitTask::TStartupShutdownPostInitTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<IProductUpdater> updater,
    std::shared_ptr<IRecoveryInformation> recoveryInformation)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FUpdater(std::move(updater)),
      FRecoveryInformation(std::move(recoveryInformation)) {}

void TStartupShutdownPostInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPostInit, [this] { Run(); });
}

void TStartupShutdownPostInitTask::CopyMessagesFile(const std::string& source,
                                                    const std::string& target) noexcept {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error) || std::filesystem::exists(target, error))
      return;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::skip_existing, error);
  } catch (...) {
    // The welcome messages are a courtesy; start-up never stops for them.
  }
}

void TStartupShutdownPostInitTask::Run() {
  // Not awaited: the check may still run when the main window appears; its failures
  // are the updater's to handle.
  RunTask([updater = FUpdater] { updater->CheckScheduled(); });
  CopyMessagesFile(GetStandardMessagesFileName(), GetMessagesFileName());
  FRecoveryInformation->Initialize();
}

}  // namespace velvorin
