#pragma once
// Dilates a grey mask (Gray8 or Gray16) by a disk of Radius: a pixel takes the
// largest value under the disk around it.
#include <cstdint>

#include "document/operations/Blur.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// False, nothing done, for an empty bitmap or Radius < 1. Raises
// ENotSupportedException for formats other than Gray8 and Gray16. Steps the
// progress once per row.
bool Grow(TTesselBitmap& Bitmap, int32_t Radius, const TProcessProgressEvent& OnProgress = nullptr);

}  // namespace velvorin
