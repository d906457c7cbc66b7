#pragma once
// Content-aware resizing of a tiled bitmap along one axis: compute the seam order of
// a picture once, then build pictures of other lengths from it.
#include <memory>

#include "document/operations/Seams.h"
#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// The seam order of Bitmap's picture; null when it cannot be computed (too long
// along the axis, out of memory).
std::unique_ptr<TSeams> CalculateSeams(TTesselBitmap* Bitmap, TSeamsDirection Direction,
                                       const TProcessProgressEvent& ProgressEvent);

// Dest (already at its new size) becomes Source carved along Seams. False, nothing
// written, without seams, when Source and Dest have one size, or when Source or
// Dest does not fit the seams (other format, other size across the axis).
bool ApplySeams(TTesselBitmap* Source, TTesselBitmap* Dest, const TSeams* Seams,
                const TProcessProgressEvent& ProgressEvent);

}  // namespace velvorin
