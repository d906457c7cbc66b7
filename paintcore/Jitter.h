#pragma once
// Jitter: each paint point moves by a random offset whose reach is the brush's jitter
// rate (scaled with the size when the brush says so).
#include <array>

#include "paintcore/BrushSettings.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"

namespace velvorin {

class TPaintCoreJitter {
 public:
  void Initialize();
  void Setup(const TPaintCorePaintSession& PaintSession);
  void Apply(TPaintCorePaintPoint& CurrentPoint);
  bool Enabled() const { return FEnabled; }
  const TPaintCoreFloatPoint& Offset() const { return FOffset; }
  const std::array<TPaintCoreFloatPoint, 360>& Table() const { return FTable; }

 private:
  std::array<TPaintCoreFloatPoint, 360> FTable{};
  bool FInitialized = false;
  bool FEnabled = false;
  const TPaintCoreBrushSettings* FBrushSettings = nullptr;
  TPaintCoreFloatPoint FOffset;
};

}  // namespace velvorin
