#pragma once
// Answers, before a large image allocation, whether the memory is there (after
// asking the engine to make room) and whether the size is supported.
#include <cstdint>
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "tessel/MemoryManager.h"

namespace velvorin {

class TCheck : public ICheck {
 public:
  // Kept free on the swap volume for any allocation to pass.
  static constexpr int64_t MinimumFreeDisk = 15728640;  // 15 MiB
  // The largest supported side of a document, in pixels.
  static constexpr int32_t MaxSize = 300000;

  using TInject = velvorin::TInject<TTesselMemoryManager>;
  explicit TCheck(std::shared_ptr<TTesselCustomMemoryManager> MemoryManager);

  bool IsMemoryOk(TCheckMemory Memory, int64_t Required) override;
  bool IsSizeOk(int32_t Width, int32_t Height) override;

 private:
  std::shared_ptr<TTesselCustomMemoryManager> FMemoryManager;
};

}  // namespace velvorin
