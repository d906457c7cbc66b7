#include "services/Logging.h"

#include <cstdio>

namespace velvorin {
namespace logging {

namespace {

void WriteStderr(const TLogMsg& record) {
  const std::string text = record.ToString() + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

TLog::~TLog() = default;

TLogMsgDestinations TLog::Destinations() const {
  return TLogMsgDestinations::FromBits(FDestinations.load());
}
void TLog::SetDestinations(TLogMsgDestinations value) { FDestinations.store(value.Bits()); }

TLogSeverities TLog::Severities() const { return TLogSeverities::FromBits(FSeverities.load()); }
void TLog::SetSeverities(TLogSeverities value) { FSeverities.store(value.Bits()); }

std::string TLog::LogFileName() const {
  std::lock_guard<std::mutex> guard(FFileLock);
  return FLogFile ? FLogFile->FileName() : std::string();
}

void TLog::SetLogFileName(const std::string& fileName) {
  std::shared_ptr<TLogfile> old;
  {
    std::lock_guard<std::mutex> guard(FFileLock);
    if (FLogFile && FLogFile->FileName() == fileName) return;
    old = std::move(FLogFile);
    if (!fileName.empty()) FLogFile = std::make_shared<TLogfile>(fileName);
  }
  // old closes here, or when the last line being written to it is done.
}

void TLog::SetOnNewMsg(TLogNewMsgEvent handler) {
  std::unique_lock<std::shared_mutex> guard(FListenerLock);
  FOnNewMsg = std::move(handler);
}

void TLog::Log(TTesselLoggerSeverity severity, const std::string& msg) {
  if (severity == TTesselLoggerSeverity::Verbose) return;
  const TLogMsg record = TLogMsg::Create(severity, CurrentThreadId(), msg);
  {
    std::shared_lock<std::shared_mutex> guard(FListenerLock);
    if (FOnNewMsg) {
      try {
        FOnNewMsg(record);
      } catch (...) {
        // A failing listener must not fail the code that logged.
      }
    }
  }
  const bool error = severity == TTesselLoggerSeverity::Error;
  if (error) WriteStderr(record);
  if (!FConfigured.load()) {
    std::lock_guard<std::mutex> guard(FPendingLock);
    // Checked again under the lock: the first configuration may just have written the kept lines.
    if (!FConfigured.load()) {
      if (FPending.size() < MaxPendingLines) FPending.push_back(record);
      return;
    }
  }
  Write(record, error);
}

void TLog::Write(const TLogMsg& record, bool onStderr) {
  const TLogMsgDestinations destinations = Destinations();
  if (destinations.Empty() || !Severities().Contains(record.Severity)) return;
  if (destinations.Contains(TLogMsgDestination::Console) && !onStderr) WriteStderr(record);
  if (destinations.Contains(TLogMsgDestination::Logfile)) {
    std::shared_ptr<TLogfile> file;
    {
      std::lock_guard<std::mutex> guard(FFileLock);
      file = FLogFile;
    }
    if (file) file->Write(record.ToString());
  }
}

void TLog::WritePending() {
  std::lock_guard<std::mutex> guard(FPendingLock);
  if (FConfigured.exchange(true)) return;
  for (const TLogMsg& record : FPending) Write(record, record.Severity == TTesselLoggerSeverity::Error);
  FPending.clear();
  FPending.shrink_to_fit();
}

std::shared_ptr<TLog> TLog::Installed() { return std::dynamic_pointer_cast<TLog>(TTesselLogger::Installed()); }

void TLog::Configure(TLogMsgDestinations destinations, TLogSeverities severities,
                     const std::string& logFileName) {
  const std::shared_ptr<TLog> log = Installed();
  if (!log) return;
  log->SetDestinations(destinations);
  log->SetSeverities(severities);
  log->SetLogFileName(logFileName);
  log->WritePending();
}

}  // namespace logging

void InstallApplicationLogger() { TTesselLogger::SetDefault(new logging::TLog()); }

void UninstallApplicationLogger() { TTesselLogger::SetDefault(nullptr); }

}  // namespace velvorin
