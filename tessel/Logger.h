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

constexpr TTesselLoggerSeverities SeverityBit(TTesselLoggerSeverity s) {
  return static_cast<TTesselLoggerSeverities>(1u << static_cast<unsigned>(s));
}

class TTesselLogger {
 public:
  virtual ~TTesselLogger() = default;
  virtual void Log(TTesselLoggerSeverity severity, const std::string& msg) = 0;

  // Takes ownership; releases the logger installed before, which lives on until the
  // last thread still logging through it is done. nullptr uninstalls.
  static void SetDefault(TTesselLogger* logger);
  static std::shared_ptr<TTesselLogger> Installed();

  static void Error(const std::string& msg);
  static void Error(const std::exception* e, const std::string& msg);
  static void Warning(const std::string& msg);
  static void Warning(const std::exception& e, const std::string& msg);
  static void Info(const std::string& msg);
  static void Verbose(const std::string& msg);

 private:
  static void Send(TTesselLoggerSeverity severity, const std::string& msg);
};

// Writes Error lines to the debug output (stderr here) until the application
// installs its own logger.
class TTesselDefaultLogger : public TTesselLogger {
 public:
  TTesselDefaultLogger();
  void Log(TTesselLoggerSeverity severity, const std::string& msg) override;

 private:
  TTesselLoggerSeverities FSeverities;
};

}  // namespace velvorin
