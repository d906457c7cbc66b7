#pragma once
// The prepared tip of a brush for a stroke (the profile mask), built by the brush type.
#include "paintcore/Buffer.h"

namespace velvorin {

struct TPaintCorePaintSettings;

class TPaintCoreBrushData {
 public:
  TPaintCoreBrushData() = default;
  // Takes over the buffer without copying.
  explicit TPaintCoreBrushData(const TPaintCoreBuffer& AMask) : FMask(AMask) {}
  virtual ~TPaintCoreBrushData() { FreePaintCoreBuffer(FMask); }
  TPaintCoreBrushData(const TPaintCoreBrushData&) = delete;
  TPaintCoreBrushData& operator=(const TPaintCoreBrushData&) = delete;

  const TPaintCoreBuffer& Mask() const { return FMask; }
  virtual bool IsValid(const TPaintCorePaintSettings&) const { return !IsPaintCoreBufferEmpty(FMask); }

 protected:
  TPaintCoreBuffer FMask;
};

}  // namespace velvorin
