/*
 * Runs a caller's change on the active selection inside its update bracket with progress relayed,
 * and pads rectangles for grow operations.
 */
#include "document/operations/SelectionEdit.h"

namespace velvorin {

bool TSelectionEdit::Edit(
    const std::function<void(TTesselSelection& Selection, const TProcessProgressEvent& Relay)>& Change) {
  if (!FDocument->Selection()->IsPresent()) return false;
  TTesselSelection& selection = *FDocument->Data()->Selection();
  InsideUpdate(selection, [&] {
    FProgress.Init(100);
    // Percentages map directly onto the 100-unit progress.
    const TProcessProgressEvent relay = [this](uint8_t Percent) { FProgress.SetPosition(Percent); };
    Change(selection, relay);
  });
  return true;
}

TFloatRect GrownLocation(const TFloatRect& Location, int32_t Margin) {
  // Example: a margin of 3 turns (10, 10, 20, 20) into (7, 7, 23, 23).
  return TFloatRect{Location.Left - Margin, Location.Top - Margin, Location.Right + Margin, Location.Bottom + Margin};
}

}  // namespace velvorin
