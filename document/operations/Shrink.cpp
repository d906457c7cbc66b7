/*
 * Shrinks the bitmap's content by Radius through the shared disk filter, reporting progress via
 * OnProgress.
 */
#include "document/operations/Shrink.h"

#include "document/operations/DiskFilter.h"

namespace velvorin {

bool Shrink(TTesselBitmap& Bitmap, int32_t Radius, const TProcessProgressEvent& OnProgress) {
  return RunDiskFilter<TDiskFilterKind::Shrink>(Bitmap, Radius, OnProgress);
}

}  // namespace velvorin
