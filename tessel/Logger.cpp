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

void TTesselLogger::SetDefault(TTesselLogger* logger) {
  InstalledSlot().store(std::shared_ptr<TTesselLogger>(logger));
}

std::shared_ptr<TTesselLogger> TTesselLogger::Installed() { return InstalledSlot().load(); }

void TTesselLogger::Send(TTesselLoggerSeverity severity, const std::string& msg) {
  if (const auto logger = InstalledSlot().load()) logger->Log(severity, msg);
}

void TTesselLogger::Error(const std::string& msg) { Send(TTesselLoggerSeverity::Error, msg); }

void TTesselLogger::Error(const std::exception* e, const std::string& msg) {
  const std::string text = e ? std::string(e->what()) : std::string("Exception");
  Error(msg.empty() ? text : msg + ": " + text);
}

void TTesselLogger::Warning(const std::string& msg) { Send(TTesselLoggerSeverity::Warning, msg); }

void TTesselLogger::Warning(const std::exception& e, const std::string& msg) {
  if (!Installed()) return;
  Warning(msg.empty() ? std::string(e.what()) : std::string(e.what()) + " " + msg);
}

void TTesselLogger::Info(const std::string& msg) { Send(TTesselLoggerSeverity::Info, msg); }

void TTesselLogger::Verbose(const std::string& msg) { Send(TTesselLoggerSeverity::Verbose, msg); }

TTesselDefaultLogger::TTesselDefaultLogger() : FSeverities(SeverityBit(TTesselLoggerSeverity::Error)) {}

void TTesselDefaultLogger::Log(TTesselLoggerSeverity severity, const std::string& msg) {
  if (FSeverities & SeverityBit(severity)) std::fprintf(stderr, "%s\n", msg.c_str());
}

}  // namespace velvorin
