#include "tessel/Logger.h"

#include <cstdio>

namespace velvorin {

namespace {

// Shared so that a logger replaced while another thread is inside its Log is freed
// only after that call. Never destroyed, so static destructors may still log.
std::atomic<std::shared_ptr<TTesselLogger>>& InstalledSlot() {
  static auto* slot = new std::atomic<std::shared_ptr<TTesselLogger>>();
  return *slot;
}

// Installs the default logger before main() and frees whatever is installed at exit.
struct TLoggerInstaller {
  TLoggerInstaller() { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  ~TLoggerInstaller() { TTesselLogger::SetDefault(nullptr); }
};
TLoggerInstaller GLoggerInstaller;

}  // namespace

void TTesselLogger::SetDefault(TTesselLogger* Logger) {
  InstalledSlot().store(std::shared_ptr<TTesselLogger>(Logger));
}

std::shared_ptr<TTesselLogger> TTesselLogger::Installed() { return InstalledSlot().load(); }

void TTesselLogger::Send(TTesselLoggerSeverity Severity, const std::string& Msg) {
  if (const auto logger = InstalledSlot().load()) logger->Log(Severity, Msg);
}

void TTesselLogger::Error(const std::string& Msg) { Send(TTesselLoggerSeverity::Error, Msg); }

void TTesselLogger::Error(const std::exception* E, const std::string& Msg) {
  const std::string text = E ? std::string(E->what()) : std::string("Exception");
  Error(Msg.empty() ? text : Msg + ": " + text);
}

void TTesselLogger::Warning(const std::string& Msg) { Send(TTesselLoggerSeverity::Warning, Msg); }

void TTesselLogger::Warning(const std::exception& E, const std::string& Msg) {
  if (!Installed()) return;
  Warning(Msg.empty() ? std::string(E.what()) : std::string(E.what()) + " " + Msg);
}

void TTesselLogger::Info(const std::string& Msg) { Send(TTesselLoggerSeverity::Info, Msg); }

void TTesselLogger::Verbose(const std::string& Msg) { Send(TTesselLoggerSeverity::Verbose, Msg); }

TTesselDefaultLogger::TTesselDefaultLogger() : FSeverities(SeverityBit(TTesselLoggerSeverity::Error)) {}

void TTesselDefaultLogger::Log(TTesselLoggerSeverity Severity, const std::string& Msg) {
  if (FSeverities & SeverityBit(Severity)) std::fprintf(stderr, "%s\n", Msg.c_str());
}

}  // namespace velvorin
