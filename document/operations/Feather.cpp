#include "document/operations/Feather.h"

#include <cmath>

namespace velvorin {

bool TSelectionFeather::Feather(int32_t Radius) {
  return Edit([&](TTesselSelection& Selection, const TProcessProgressEvent& Relay) {
    // The blur reaches about 1.75 radii out: leave that much unselected margin.
    const float reach = float(Radius * 3.5);
    const int32_t ceil = float(int32_t(reach)) < reach ? int32_t(reach) + 1 : int32_t(reach);
    Selection.ResizeMask(GrownLocation(Selection.Location(), ceil / 2));
    if (!Selection.Mask()->Empty()) Blur(*Selection.Mask(), float(Radius), Relay);
    Selection.TrimMask();
  });
}

}  // namespace velvorin
