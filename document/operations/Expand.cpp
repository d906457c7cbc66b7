/*
 * Grows the active selection by dilating its mask with a disk of the adjusted radius.
 */
#include "document/operations/Expand.h"

#include "document/operations/Contract.h"
#include "document/operations/Grow.h"

namespace velvorin {

bool TSelectionExpand::Expand(int32_t Radius) {
  return Edit([&](TTesselSelection& Selection, const TProcessProgressEvent& Relay) {
    const int32_t r = ModifySelectionRadius(Radius);
    // The mask is enlarged by r on every side first, so the dilation has room to spread past the
    // old edge.
    Selection.ResizeMask(GrownLocation(Selection.Location(), r));
    if (!Selection.Mask()->Empty()) Grow(*Selection.Mask(), r, Relay);
    Selection.TrimMask();
  });
}

}  // namespace velvorin
