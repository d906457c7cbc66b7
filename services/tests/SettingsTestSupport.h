#pragma once
// Helpers of the settings-file tests: a private folder per test and the log lines
// written while a test runs.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/Logger.h"

namespace velvorin::testing {

// A new folder under $TMPDIR (tests share one per executable).
inline std::string MakeTestFolder(const std::string& Prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + Prefix + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Collects every logged line while it exists, then puts the default logger back.
class TCapturedLog {
 public:
  TCapturedLog() { TTesselLogger::SetDefault(new TSink(&FLines)); }
  ~TCapturedLog() { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }
  std::vector<std::string>& Lines() { return FLines; }

 private:
  struct TSink : TTesselLogger {
    explicit TSink(std::vector<std::string>* Lines) : Lines(Lines) {}
    void Log(TTesselLoggerSeverity, const std::string& Msg) override { Lines->push_back(Msg); }
    std::vector<std::string>* Lines;
  };
  std::vector<std::string> FLines;
};

}  // namespace velvorin::testing
