#pragma once
// The engine's process-wide logger. The application installs its own subclass in
// place of the default one, so engine messages end up in the application log.
#include <atomic>
#include <exception>
#include <memory>
#include <string>

namespace velvorin {

enum class TTesselLoggerSeverity : uint8_t { Error, Warning, Info, Verbose };
using TTesselLoggerSeverities = uint8_t;  // bit n = severity n

constexpr TTesselLoggerSeverities SeverityBit(TTesselLoggerSeverity S) {
  return static_cast<TTesselLoggerSeverities>(1u << static_cast<unsigned>(S));
}

class TTesselLogger {
 public:
  virtual ~TTesselLogger() = default;
  virtual void Log(TTesselLoggerSeverity Severity, const std::string& Msg) = 0;

  // Takes ownership; releases the logger installed before, which lives on until the
  // last thread still logging through it is done. nullptr uninstalls.
  static void SetDefault(TTesselLogger* Logger);
  static std::shared_ptr<TTesselLogger> Installed();

  static void Error(const std::string& Msg);
  static void Error(const std::exception* E, const std::string& Msg);
  static void Warning(const std::string& Msg);
  static void Warning(const std::exception& E, const std::string& Msg);
  static void Info(const std::string& Msg);
  static void Verbose(const std::string& Msg);

 private:
  static void Send(TTesselLoggerSeverity Severity, const std::string& Msg);
};

// Writes Error lines to the debug output (stderr here) until the application
// installs its own logger.
class TTesselDefaultLogger : public TTesselLogger {
 public:
  TTesselDefaultLogger();
  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override;

 private:
  TTesselLoggerSeverities FSeverities;
};

}  // namespace velvorin
