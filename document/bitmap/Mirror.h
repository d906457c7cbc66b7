#pragma once
// Flips a bitmap in place.
#include <cstdint>
#include <vector>

#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// Vertical reverses every column (top and bottom exchanged); Horizontal every row.
enum class TBitmapMirrorKind : uint8_t { Vertical, Horizontal };

class TBitmapMirror {
 public:
  // False for an empty bitmap; ENotImplemented "Unknown mode %s" without colour mode.
  static bool Mirror(TTesselBitmap& Bitmap, TBitmapMirrorKind Kind, const TProcessProgressEvent& OnProgress = nullptr);
  // Reverses Count pixels of Bitmap's format in place.
  static void ReversePixels(const TTesselBitmap& Bitmap, uint8_t* Pixels, int32_t Count);
};

}  // namespace velvorin
