#include "services/startup/PostInit.h"

#include <filesystem>
#include <system_error>

#include "platform/Thread.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPostInitTask::TStartupShutdownPostInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IProductUpdater> Updater,
    std::shared_ptr<IRecoveryInformation> RecoveryInformation)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FUpdater(std::move(Updater)),
      FRecoveryInformation(std::move(RecoveryInformation)) {}

void TStartupShutdownPostInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPostInit, [this] { Run(); });
}

void TStartupShutdownPostInitTask::CopyMessagesFile(const std::string& Source,
                                                    const std::string& Target) noexcept {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(Source, error) || std::filesystem::exists(Target, error))
      return;
    std::filesystem::copy_file(Source, Target, std::filesystem::copy_options::skip_existing, error);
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
