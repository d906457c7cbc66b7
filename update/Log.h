#pragma once
// The update library's own text log: one process-wide default logger (silent until
// Initialize installs the file logger) and a class-tagged front per class. The
// library starts no threads; the default logger serves the one client in use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/TypeName.h"
#include "update/api/Client.h"

namespace velvorin::update {

enum class TLogMessageLevel { Info, Debug };

// Silent: the default before Initialize and after Finalize.
class TDefaultLogger {
 public:
  virtual ~TDefaultLogger() = default;
  virtual void Log(TLogMessageLevel Level, const std::string& Text) {}
};

class TFileLogger : public TDefaultLogger {
 public:
  explicit TFileLogger(const TKVRClient4DConfiguration& AConfiguration);
  void Log(TLogMessageLevel Level, const std::string& Text) override;
  void WriteHeader(const TKVRClient4DConfiguration& AConfiguration);
  void WriteFooter(const class TStatistics& Statistics);

 private:
  TKVRLogLevel FLogLevel;
  std::string FLogFile;
  // Opens, appends and closes per line; write errors never reach the caller.
  void WriteLine(const std::string& Line);
};

namespace logfacade {
// Frees the present default logger and installs Logger (a silent one when empty).
void SetDefault(std::unique_ptr<TDefaultLogger> Logger = nullptr);
TDefaultLogger& Default();
void Info(const std::string& Msg);
void Debug(const std::string& Msg);
inline const char* ToResult(bool Value) { return Value ? "OK" : "Failure"; }
inline const char* BoolText(bool Value) { return Value ? "True" : "False"; }
}  // namespace logfacade

// The code shown for an unexpected failure: lookup3's hashlittle (initial value 0)
// over the message's UTF-16 code units as little-endian bytes, 8 upper-case hex digits.
std::string FailureCode(const std::string& Message);
uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal);

// Debug lines carry the class name in braces; Info lines are written as given.
template <class T>
class TLogger {
 public:
  void Info(const std::string& Text) const { logfacade::Info(Text); }
  template <class... A>
  void Info(const char* Fmt, const A&... Args) const {
    logfacade::Info(Format(Fmt, Args...));
  }
  void Debug(const std::string& Text) const {
    logfacade::Debug(Format("{%s} %s", TypeNameOf<T>(), Text));
  }
  template <class... A>
  void Debug(const char* Fmt, const A&... Args) const {
    Debug(Format(Fmt, Args...));
  }
  void Exception(const std::string& Message) const {
    Debug("Unhandled Exception: %s", Message);
    Info("An unknown error has occurred (Error: %s)", FailureCode(Message));
  }
};

// Files fetched in the cycle, for the log's summary.
class TStatistics {
 public:
  void Clear() { FFileCount = 0; FDownloadedSize = 0; }
  int32_t FileCount() const { return FFileCount; }
  uint32_t DownloadedSize() const { return FDownloadedSize; }
  void IncFileCount() { ++FFileCount; }
  void IncDownloadedSize(uint64_t Value) { FDownloadedSize += static_cast<uint32_t>(Value); }
  // Counts the file when it exists.
  void IncFile(const std::string& FileName);

 private:
  int32_t FFileCount = 0;
  uint32_t FDownloadedSize = 0;  // wraps, as the summary's counter always did
};

// "123 bytes", "5 KB", "1.5 MB", "2 GB".
std::string FormatSize(uint32_t Size);

}  // namespace velvorin::update
