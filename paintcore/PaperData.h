#pragma once
// The paper grain of a stroke: a Gray8 texture that tiles the plane, shifted by an offset.
#include <cstdint>

#include "paintcore/Buffer.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCorePaperData {
 public:
  TPaintCorePaperData() = default;
  // Shares Data's pixels (never frees them).
  explicit TPaintCorePaperData(const TPaintCoreBuffer& Data);

  // A new random offset with Randomize, else (0, 0).
  void Update(bool Randomize);
  // The paper byte under document pixel (X, Y); a constant 255 without paper.
  const uint8_t* GetValue(int32_t X, int32_t Y) const;
  const TPaintCoreBuffer& Data() const { return FData; }
  const TPoint& Offset() const { return FOffset; }
  void SetOffset(const TPoint& Value) { FOffset = Value; }

 private:
  TPaintCoreBuffer FData;
  TPoint FOffset;
};

}  // namespace velvorin
