#pragma once
// Shared helpers of the plug-in host tests: a capturing logger, the test plug-in
// files and a private scratch folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tessel/Logger.h"

namespace velvorin::testing {

class TCapturingLogger : public TTesselLogger {
 public:
  struct TLine {
    TTesselLoggerSeverity Severity;
    std::string Text;
  };
  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override {
    std::lock_guard lock(Lock);
    Lines.push_back({Severity, Msg});
  }
  std::mutex Lock;
  std::vector<TLine> Lines;
};

// Installs a capturing logger for one test; Lines() shows what was logged.
class TPluginLogCapture {
 public:
  TPluginLogCapture() : FLogger(new TCapturingLogger) { TTesselLogger::SetDefault(FLogger); }
  ~TPluginLogCapture() { TTesselLogger::SetDefault(nullptr); }
  int Count(TTesselLoggerSeverity Severity, const std::string& Part) const {
    std::lock_guard lock(FLogger->Lock);
    int n = 0;
    for (const auto& line : FLogger->Lines)
      if (line.Severity == Severity && line.Text.find(Part) != std::string::npos) ++n;
    return n;
  }
  int Errors() const { return Count(TTesselLoggerSeverity::Error, ""); }

 private:
  TCapturingLogger* FLogger;  // owned by the engine logger slot
};

inline std::string TestPluginFile(const std::string& Name) {
#ifdef VELVORIN_TEST_PLUGIN_DIR
  return std::string(VELVORIN_TEST_PLUGIN_DIR) + "/" + Name + ".plg";
#else
  return Name;
#endif
}

// A fresh folder under $TMPDIR, removed with the object.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& Name) {
    const char* tmp = std::getenv("TMPDIR");
    FPath = std::filesystem::path(tmp ? tmp : "/tmp") / ("velvorin-" + Name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  std::string Path() const { return FPath.string(); }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadText(const std::string& FileName) {
  std::ifstream in(FileName);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Flips bytes or writes extreme 32-bit values, one to four times, at offsets Where
// picks (Where(Random, Size) < Size).
template <class TWhere>
std::string MutateBytes(const std::string& Good, std::mt19937& Random, TWhere&& Where) {
  std::string bytes = Good;
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x1000, 0xFFFF};
  const int changes = 1 + int(Random() % 4);
  for (int i = 0; i < changes; ++i) {
    const size_t at = Where(Random, bytes.size());
    if (Random() % 2 && at + 4 <= bytes.size()) {
      const uint32_t value = extremes[Random() % std::size(extremes)];
      std::memcpy(&bytes[at], &value, 4);
    } else {
      bytes[at] = char(Random());
    }
  }
  return bytes;
}

inline int CountLines(const std::string& Text, const std::string& Line) {
  std::istringstream in(Text);
  int n = 0;
  for (std::string l; std::getline(in, l);)
    if (l == Line) ++n;
  return n;
}

}  // namespace velvorin::testing
