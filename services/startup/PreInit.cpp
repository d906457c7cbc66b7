/*
 * First start-up step: Run enables exception handling, creates the user data and cache folders,
 * and loads the preferences. It then either turns logging off or opens a log file named after the
 * current local time. The preferences must be loaded before the Logging entry can be read.
 */
#include "services/startup/PreInit.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/Logging.h"

namespace velvorin {

using Log = TLog<TStartupShutdownPreInitTask>;

TStartupShutdownPreInitTask::TStartupShutdownPreInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences,
    std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FExceptionHandler(std::move(ExceptionHandler)) {}

// Each field is zero-padded to two digits and the year to four; 1 is added to tm_mon and 1900 to
// tm_year because std::tm counts them from 0 and from 1900.
std::string TStartupShutdownPreInitTask::LogFileName(const std::tm& T) {
  return Format("%.2d%.2d%.4d-%.2d%.2d%.2d.log", T.tm_mday, T.tm_mon + 1, T.tm_year + 1900,
                T.tm_hour, T.tm_min, T.tm_sec);
}

namespace {

// What failed and where, for the error box: a read-only or misplaced data folder.
void CreateFolder(const std::string& Folder) {
  // create_directories reports no error when the folder already exists, so only a real failure
  // throws, with the path and the system's reason in the message.
  std::error_code error;
  std::filesystem::create_directories(Folder, error);
  if (error) throw std::runtime_error(Format("Cannot create the folder \"%s\": %s.", Folder, error.message()));
}

}  // namespace

void TStartupShutdownPreInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPreInit, [this] { Run(); });
}

void TStartupShutdownPreInitTask::Run() {
  FExceptionHandler->Enable({TExceptionSource::Application, TExceptionSource::UIFramework});
  CreateFolder(GetUserDataFolder());
  CreateFolder(GetLocalCacheFolder());
  // Reached only after both folders exist; a folder that cannot be created throws before the
  // preferences are read.
  FPreferences->LoadFrom(GetPreferencesFileName());

  const TValue logging = FPreferences->GetValue(TPreferencesEntry::Logging);
  // Logging stays off unless the value passes IsBoolean and holds true; a false or missing setting
  // takes this branch.
  if (!(IsBoolean(logging) && std::get<bool>(logging))) {
    // No log wanted: the lines kept until now are let go (errors reached stderr already).
    logging::TLog::Configure({}, {}, {});
    return;
  }
  // The logs folder is created only when logging is on.
  CreateFolder(GetLogsFolder());
  const std::time_t now = std::time(nullptr);
  std::tm localTime{};
  // localtime_r fills a local std::tm, so the file name uses local time rather than UTC.
  localtime_r(&now, &localTime);
  const std::string fileName = PathCombine(GetLogsFolder(), LogFileName(localTime));
  logging::TLog::Configure({TLogMsgDestination::Console, TLogMsgDestination::Logfile},
                           {TTesselLoggerSeverity::Error, TTesselLoggerSeverity::Warning,
                            TTesselLoggerSeverity::Info},
                           fileName);
  Log::Info("%s %s, log file %s", ProductName, GetVersion(), fileName);
}

}  // namespace velvorin
