#pragma once
// Bakes the shading of an impasto relief, under the document's light settings, into
// the colour pixels of a bitmap of the same size. The relief itself is not changed.
#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"
#include "tessel/Impasto.h"

namespace velvorin {

class TBitmapApply {
 public:
  // False, nothing changed, when either bitmap is empty, Data is missing or the
  // sizes differ. Tiles run on the engine pool; OnProgress is called there.
  static bool ApplyImpasto(TTesselBitmap& Bitmap, TTesselBitmap& Impasto, TTesselImpasto* Data,
                           const TProcessProgressEvent& OnProgress);
  static bool ApplyImpastoNoProgress(TTesselBitmap& Bitmap, TTesselBitmap& Impasto, TTesselImpasto* Data) {
    return ApplyImpasto(Bitmap, Impasto, Data, nullptr);
  }
};

}  // namespace velvorin
