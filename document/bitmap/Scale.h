#pragma once
// Scales a whole tiled bitmap into another of a new size with a separable filter,
// destination pieces resampled in parallel on the engine pool.
#include "document/bitmap/MappingTable.h"
#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"

namespace velvorin {

class TBitmapScale {
 public:
  // Dst already has its new size and the format wanted. False, nothing done, when
  // the sizes are equal or either bitmap is empty. The first and last source pixels
  // map onto the first and last destination pixels. OnProgress runs on pool threads.
  static bool Scale(TTesselBitmap& Src, TTesselBitmap& Dst, TBitmapScaleQuality Quality,
                    const TProcessProgressEvent& OnProgress = nullptr);
};

}  // namespace velvorin
