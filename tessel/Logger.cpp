#include "tessel/Logger.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace velvorin {

namespace {

std::atomic<TTesselLogger*> GInstalled{nullptr};
std::mutex GSetDefaultLock;

// Installs the default logger before main() and frees whatever is installed at exit.
struct TLoggerInstaller {
  TLoggerInstaller() { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  ~TLoggerInstaller() { TTesselLogger::SetDefault(nullptr); }
};
TLoggerInstaller GLoggerInstaller;

}  // namespace

void TTesselLogger::SetDefault(TTesselLogger* logger) {
  std::lock_guard lock(GSetDefaultLock);
  std::unique_ptr<TTesselLogger> previous(GInstalled.exchange(logger));
}

TTesselLogger* TTesselLogger::Installed() { return GInstalled.load(); }

void TTesselLogger::Send(TTesselLoggerSeverity severity, const std::string& msg) {
  if (TTesselLogger* logger = GInstalled.load()) logger->Log(severity, msg);
}

void TTesselLogger::Error(const std::string& msg) { Send(TTesselLoggerSeverity::Error, msg); }

void TTesselLogger::Error(const std::exception* e, const std::string& msg) {
  const std::string text = e ? std::string(e->what()) : std::string("Exception");
  Error(msg.empty() ? text : msg + ": " + text);
}

void TTesselLogger::Warning(const std::string& msg) { Send(TTesselLoggerSeverity::Warning, msg); }

void TTesselLogger::Warning(const std::exception& e, const std::string& msg) {
  if (!GInstalled.load()) return;
  Warning(msg.empty() ? std::string(e.what()) : std::string(e.what()) + " " + msg);
}

void TTesselLogger::Info(const std::string& msg) { Send(TTesselLoggerSeverity::Info, msg); }

void TTesselLogger::Verbose(const std::string& msg) { Send(TTesselLoggerSeverity::Verbose, msg); }

TTesselDefaultLogger::TTesselDefaultLogger() : FSeverities(SeverityBit(TTesselLoggerSeverity::Error)) {}

void TTesselDefaultLogger::Log(TTesselLoggerSeverity severity, const std::string& msg) {
  if (FSeverities & SeverityBit(severity)) std::fprintf(stderr, "%s\n", msg.c_str());
}

}  // namespace velvorin
