#pragma once
// Jitter: each paint point moves by a random offset whose reach is the brush's jitter
// rate (scaled with the size when the brush says so).
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "paintcore/BrushSettings.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"

namespace velvorin {

class TPaintCoreJitter {
 public:
  void Initialize();
  void Setup(const TPaintCorePaintSession& PaintSession);
  void Apply(TPaintCorePaintPoint& CurrentPoint);
  // Any thread.
  bool Enabled() const { return FEnabled.load(std::memory_order_relaxed); }
  const TPaintCoreFloatPoint& Offset() const { return FOffset; }
  // The current dab's offset for readers on other threads (a painting tool's timer
  // that follows the jitter), published as one value.
  TPaintCoreFloatPoint PublishedOffset() const {
    const uint64_t bits = FPublishedOffset.load(std::memory_order_relaxed);
    TPaintCoreFloatPoint offset;
    std::memcpy(&offset.X, &bits, sizeof(float));
    std::memcpy(&offset.Y, reinterpret_cast<const char*>(&bits) + sizeof(float), sizeof(float));
    return offset;
  }
  const std::array<TPaintCoreFloatPoint, 360>& Table() const { return FTable; }

 private:
  std::array<TPaintCoreFloatPoint, 360> FTable{};
  bool FInitialized = false;
  void Publish();
  std::atomic<bool> FEnabled{false};
  std::atomic<uint64_t> FPublishedOffset{0};
  const TPaintCoreBrushSettings* FBrushSettings = nullptr;
  TPaintCoreFloatPoint FOffset;
};

}  // namespace velvorin
