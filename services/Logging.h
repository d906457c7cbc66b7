#pragma once
// The application's logger, installed in place of the engine's default logger:
// every message goes to the listener (the event-log palette) and, once configured,
// to the debug output (stderr) and the log file, filtered by severity. Lines logged
// before the first Configure are kept and written then; errors reach stderr at once
// whatever the configuration, so a start that fails says why in the terminal.
//
// The class is velvorin::logging::TLog: the per-class record TLog<T> (services/Log.h)
// takes the plain name.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/EnumSet.h"
#include "services/Logfile.h"
#include "services/Msg.h"
#include "tessel/Logger.h"

namespace velvorin {

enum class TLogMsgDestination : uint8_t { Console, Logfile };
using TLogMsgDestinations = TEnumSet<TLogMsgDestination>;
using TLogSeverities = TEnumSet<TTesselLoggerSeverity>;
using TLogNewMsgEvent = std::function<void(const TLogMsg& msg)>;

namespace logging {

class TLog : public TTesselLogger {
 public:
  TLog() = default;
  ~TLog() override;

  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override;

  TLogMsgDestinations Destinations() const;
  void SetDestinations(TLogMsgDestinations Value);
  TLogSeverities Severities() const;
  void SetSeverities(TLogSeverities Value);
  // The current file's name, or empty.
  std::string LogFileName() const;
  // The same name keeps the open file; another name closes it and starts the new
  // file at its first line; an empty name stops file output.
  void SetLogFileName(const std::string& FileName);
  // Told of every Error, Warning and Info message on the logging thread, whatever
  // the destinations. Setting waits for calls in progress, so a listener that clears
  // itself is not called afterwards.
  void SetOnNewMsg(TLogNewMsgEvent Handler);

  // Lines kept until the first configuration; later ones are dropped.
  static constexpr size_t MaxPendingLines = 1000;

  // Acts on the installed engine logger when it is a TLog; otherwise does nothing.
  // The first call writes the lines kept since the logger was installed.
  static void Configure(TLogMsgDestinations Destinations, TLogSeverities Severities,
                        const std::string& LogFileName);
  // The installed engine logger when it is a TLog.
  static std::shared_ptr<TLog> Installed();

 private:
  // The destinations of one line; an error already on stderr is not written there twice.
  void Write(const TLogMsg& Record, bool OnStderr);
  void WritePending();

  std::atomic<uint64_t> FDestinations{0};
  std::atomic<bool> FConfigured{false};
  std::mutex FPendingLock;
  std::vector<TLogMsg> FPending;
  std::atomic<uint64_t> FSeverities{0};
  mutable std::mutex FFileLock;
  std::shared_ptr<TLogfile> FLogFile;
  std::shared_mutex FListenerLock;
  TLogNewMsgEvent FOnNewMsg;
};

}  // namespace logging

// Installs a new application logger as the engine logger (frees the one before).
// The program calls this at entry; until Configure it writes nothing.
void InstallApplicationLogger();
// Removes the application logger (no engine logger afterwards).
void UninstallApplicationLogger();

}  // namespace velvorin
