/*
 * Log stamps a record, hands it to the listener under a shared lock and echoes errors to stderr at
 * once. Until the first Configure it keeps the record in FPending; after that, Write filters it by
 * the severity and destination sets held as atomic bits and sends it to stderr and the current
 * TLogfile. WritePending sets FConfigured under FPendingLock, so each record is either kept before
 * the flush and written by it, or written directly after it.
 */
#include "services/Logging.h"

#include <cstdio>

namespace velvorin {
namespace logging {

namespace {

void WriteStderr(const TLogMsg& Record) {
  const std::string text = Record.ToString() + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

TLog::~TLog() = default;

TLogMsgDestinations TLog::Destinations() const {
  return TLogMsgDestinations::FromBits(FDestinations.load());
}
void TLog::SetDestinations(TLogMsgDestinations Value) { FDestinations.store(Value.Bits()); }

TLogSeverities TLog::Severities() const { return TLogSeverities::FromBits(FSeverities.load()); }
void TLog::SetSeverities(TLogSeverities Value) { FSeverities.store(Value.Bits()); }

std::string TLog::LogFileName() const {
  std::lock_guard<std::mutex> guard(FFileLock);
  return FLogFile ? FLogFile->FileName() : std::string();
}

void TLog::SetLogFileName(const std::string& FileName) {
  std::shared_ptr<TLogfile> old;
  {
    std::lock_guard<std::mutex> guard(FFileLock);
    if (FLogFile && FLogFile->FileName() == FileName) return;
    old = std::move(FLogFile);
    if (!FileName.empty()) FLogFile = std::make_shared<TLogfile>(FileName);
  }
  // old closes here, or when the last line being written to it is done.
}

void TLog::SetOnNewMsg(TLogNewMsgEvent Handler) {
  std::unique_lock<std::shared_mutex> guard(FListenerLock);
  FOnNewMsg = std::move(Handler);
}

void TLog::Log(TTesselLoggerSeverity Severity, const std::string& Msg) {
  if (Severity == TTesselLoggerSeverity::Verbose) return;
  const TLogMsg record = TLogMsg::Create(Severity, CurrentThreadId(), Msg);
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
  const bool error = Severity == TTesselLoggerSeverity::Error;
  // Errors reach stderr here whatever the configuration; passing true as OnStderr keeps Write from
  // echoing them to the console a second time.
  if (error) WriteStderr(record);
  if (!FConfigured.load()) {
    std::lock_guard<std::mutex> guard(FPendingLock);
    // Checked again under the lock: the first configuration may just have written the kept lines.
    if (!FConfigured.load()) {
      // Past MaxPendingLines the record is dropped; the listener and the stderr echo above have
      // already seen it.
      if (FPending.size() < MaxPendingLines) FPending.push_back(record);
      return;
    }
  }
  Write(record, error);
}

void TLog::Write(const TLogMsg& Record, bool OnStderr) {
  const TLogMsgDestinations destinations = Destinations();
  // Severity filtering applies only to these destinations, not to the listener or to the immediate
  // error echo.
  if (destinations.Empty() || !Severities().Contains(Record.Severity)) return;
  if (destinations.Contains(TLogMsgDestination::Console) && !OnStderr) WriteStderr(Record);
  if (destinations.Contains(TLogMsgDestination::Logfile)) {
    std::shared_ptr<TLogfile> file;
    {
      std::lock_guard<std::mutex> guard(FFileLock);
      // The pointer is copied under FFileLock and written outside it, so a slow write does not
      // block SetLogFileName, and the copy keeps a replaced file open until this line is done.
      file = FLogFile;
    }
    if (file) file->Write(Record.ToString());
  }
}

void TLog::WritePending() {
  std::lock_guard<std::mutex> guard(FPendingLock);
  // exchange lets only the first call flush; a record arriving in Log meanwhile waits on
  // FPendingLock and then sees FConfigured true.
  if (FConfigured.exchange(true)) return;
  for (const TLogMsg& record : FPending) Write(record, record.Severity == TTesselLoggerSeverity::Error);
  FPending.clear();
  FPending.shrink_to_fit();
}

std::shared_ptr<TLog> TLog::Installed() { return std::dynamic_pointer_cast<TLog>(TTesselLogger::Installed()); }

void TLog::Configure(TLogMsgDestinations Destinations, TLogSeverities Severities,
                     const std::string& LogFileName) {
  const std::shared_ptr<TLog> log = Installed();
  // Without an installed TLog nothing is applied and kept lines stay kept.
  if (!log) return;
  log->SetDestinations(Destinations);
  log->SetSeverities(Severities);
  log->SetLogFileName(LogFileName);
  log->WritePending();
}

}  // namespace logging

void InstallApplicationLogger() { TTesselLogger::SetDefault(new logging::TLog()); }

void UninstallApplicationLogger() { TTesselLogger::SetDefault(nullptr); }

}  // namespace velvorin
