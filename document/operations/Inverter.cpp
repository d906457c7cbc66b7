/*
 * Stretches the selection mask over the whole canvas, so that uncovered areas become selected,
 * inverts it, then trims it to its content.
 */
#include "document/operations/Inverter.h"

namespace velvorin {

bool TSelectionInverter::Invert() {
  if (!FDocument->Selection()->IsPresent()) return false;
  TTesselSelection& selection = *FDocument->Data()->Selection();
  selection.ResizeMask(TFloatRect{0, 0, float(FDocument->Width()), float(FDocument->Height())});
  selection.InvertMask();
  selection.TrimMask();
  return true;
}

}  // namespace velvorin
