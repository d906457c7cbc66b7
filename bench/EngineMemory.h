#pragma once
// The engine memory of a benchmark program: a process-wide memory manager with its
// swap files in a private temporary folder, removed again at the end.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "tessel/Configuration.h"
#include "tessel/MemoryManager.h"

namespace velvorin::bench {

class TEngineMemory {
 public:
  explicit TEngineMemory(int64_t MaxBytes) {
    FFolder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
    if (!mkdtemp(FFolder.data())) throw std::runtime_error("cannot create a temporary folder");
    FManager = std::make_unique<TTesselMemoryManager>();
    FManager->SetMaxMemoryByte(MaxBytes);
    FManager->SetTempDir(FFolder);
    FManager->Initialize(TTesselMemoryManagerAllocator::Caching);
    SetStartupParallelModes();
  }
  ~TEngineMemory() {
    FManager.reset();
    std::filesystem::remove_all(FFolder);
  }
  TEngineMemory(const TEngineMemory&) = delete;
  TEngineMemory& operator=(const TEngineMemory&) = delete;

 private:
  std::string FFolder;
  std::unique_ptr<TTesselMemoryManager> FManager;
};

}  // namespace velvorin::bench
