#pragma once
// Maps a source bitmap through an affine transformation into a destination bitmap,
// nearest-neighbour or bilinear, with a colour for destination pixels whose source
// lies outside the source. Pieces run on the engine pool, the calling thread among
// its workers; the progress callback is called on whichever thread finished a step.
#include <cstdint>

#include "document/bitmap/Color.h"
#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"
#include "tessel/Transformation.h"

namespace velvorin {

enum class TBitmapTransformQuality : uint8_t { Nearest, Linear };

class TBitmapTransformation {
 public:
  // Transformation maps source onto destination coordinates; its source rectangle
  // says which source pixels exist. It is prepared here when it is not. Destination
  // pixels outside the transformed bounds keep their content. Color must be of Src's
  // format. False, Dst untouched, for an invalid colour or an empty bitmap.
  static bool Transform(TTesselBitmap& Src, TTesselBitmap& Dst, TTesselTransformation& Transformation,
                        TBitmapTransformQuality Quality, const TBitmapTransformColor& Color,
                        const TProcessProgressEvent& OnProgress = nullptr);
};

}  // namespace velvorin
