#pragma once
// The transformed fill of a back buffer in parallel pieces: every destination pixel of
// the clip takes its source pixel through the transformation (or the clear colour).
#include "tessel/BackBuffer.h"
#include "tessel/Bitmap.h"
#include "tessel/Configuration.h"
#include "tessel/Transformation.h"

namespace velvorin {

// Pieces of 128 x 128 pixels, smaller when the transformation reduces.
void TransformFilledTiled(TTesselBackBuffer& Dst, TTesselBitmap& Src, const TTesselTransformFilledParams& Params,
                          TTesselParallelMode Mode);

}  // namespace velvorin
