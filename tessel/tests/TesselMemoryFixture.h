#pragma once
// A process-wide memory manager for one test, with its swap files in a folder of
// their own, and a logger that records what the engine reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tessel/Logger.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"

namespace velvorin {

struct TRecordingLogger : TTesselLogger {
  void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override {
    std::lock_guard guard(Mutex);
    Lines.push_back(Msg);
  }
  std::vector<std::string> Snapshot() {
    std::lock_guard guard(Mutex);
    return Lines;
  }
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

class TesselMemoryTest : public ::testing::Test {
 protected:
  static constexpr int64_t TileBytes = 64 * 64 * 4;

  void SetUp() override {
    Logger = new TRecordingLogger();
    TTesselLogger::SetDefault(Logger);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    Manager.reset();
    TTesselLogger::SetDefault(new TTesselDefaultLogger());
    std::filesystem::remove_all(Dir);
  }

  // A budget that leaves `usable` bytes for tile blocks: the fixed memory charged
  // is capped at half the budget, so twice `usable` does it while the charge is above.
  void StartManager(int64_t Usable, TTesselMemoryManagerAllocator Allocator = TTesselMemoryManagerAllocator::Default) {
    Manager = std::make_unique<TTesselMemoryManager>();
    Manager->SetMaxMemoryByte(2 * Usable);
    Manager->SetTempDir(Dir);
    Manager->SetTempName("Swap");
    Manager->Initialize(Allocator);
  }
  TTesselTileCache& Cache() { return *Manager->Cache(); }

  std::vector<std::string> SwapFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) names.push_back(entry.path().filename());
    return names;
  }

  TRecordingLogger* Logger = nullptr;
  std::string Dir;
  std::unique_ptr<TTesselMemoryManager> Manager;
};

}  // namespace velvorin
