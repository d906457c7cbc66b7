/*
 * Records whether the document lacked a selection at push time: FValid marks a finished push and
 * FDelete the absence. Restore acts only when both are set and the direction is in FPopDirections.
 * It then releases a selection that is present, so the document matches the recorded state. Unlike
 * the creation kinds, it fills no snapshot record.
 */
#include "document/history/SelectionSnapshot.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionSnapshotData>;

void THistoryItemSelectionSnapshotData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  FValid = true;
  FDelete = !Document->Selection()->IsPresent();
}

void THistoryItemSelectionSnapshotData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                TRestoreDirection Direction) {
  if (!FValid || !FDelete || !FPopDirections.Contains(Direction)) return;
  TDocumentData& document = AsDocumentData(Document);
  if (!document.Selection()->IsPresent()) return;
  UpdateRestoreOptions(SelectionOutlineArea(document), {});
  document.Selection()->ReleaseMask();
}

}  // namespace velvorin
