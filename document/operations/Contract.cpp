/*
 * Contracts the active selection: its mask is shrunk by half the given radius and then trimmed.
 */
#include "document/operations/Contract.h"

#include <algorithm>
#include <cmath>

#include "document/operations/Shrink.h"

namespace velvorin {

// 7 gives 3.5, which rounds to 4; 1 gives 0.5, which rounds to 0 and is raised to 1.
int32_t ModifySelectionRadius(int32_t Value) { return std::max(1, int32_t(std::nearbyint(Value / 2.0))); }

bool TSelectionContract::Contract(int32_t Radius) {
  return Edit([&](TTesselSelection& Selection, const TProcessProgressEvent& Relay) {
    if (!Selection.Mask()->Empty()) Shrink(*Selection.Mask(), ModifySelectionRadius(Radius), Relay);
    Selection.TrimMask();
  });
}

}  // namespace velvorin
