/*
 * Grow forwards its arguments unchanged to the shared disk filter, instantiated for the Grow kind.
 */
#include "document/operations/Grow.h"

#include "document/operations/DiskFilter.h"

namespace velvorin {

bool Grow(TTesselBitmap& Bitmap, int32_t Radius, const TProcessProgressEvent& OnProgress) {
  return RunDiskFilter<TDiskFilterKind::Grow>(Bitmap, Radius, OnProgress);
}

}  // namespace velvorin
