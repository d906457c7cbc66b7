#pragma once
// Turns a bitmap by a quarter, half or three-quarter turn into another bitmap.
#include <cstdint>

#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TBitmapRotateAngle : uint8_t { CW90, CW180, CW270 };

class TBitmapRotate {
 public:
  // Dst takes the turned size in Src's format. Center is accepted for callers that
  // name one and plays no part. False for an empty source; ENotImplemented "Unknown
  // angle %s" for another angle, "Unknown mode %s" for a bitmap without colour mode.
  static bool Rotate(TTesselBitmap& Src, TTesselBitmap& Dst, TFloatPoint Center, TBitmapRotateAngle Angle,
                     const TProcessProgressEvent& OnProgress = nullptr);
};

}  // namespace velvorin
