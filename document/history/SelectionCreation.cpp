/*
 * Records whether a selection was present when pushed. On restore in FReleaseDirection it releases
 * the selection that is present then. In every direction it first has the snapshot's record of the
 * same kind filled from the current document, once. The outline area is read before ReleaseMask
 * runs.
 */
#include "document/history/SelectionCreation.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionExistenceData>;

void THistoryItemSelectionExistenceData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  FValid = Document->Selection()->IsPresent();
}

void THistoryItemSelectionExistenceData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                 TRestoreDirection Direction) {
  if (!FValid) return;
  TDocumentData& document = AsDocumentData(Document);
  if (Snapshot && !Snapshot->HasData(FKind)) Snapshot->GetData(FKind).PushDocument(Document);
  // The other direction only fills the snapshot and leaves the selection as it is.
  if (Direction != FReleaseDirection) return;
  TUpdateScope documentScope(document.Data());
  if (!document.Selection()->IsPresent()) return;
  UpdateRestoreOptions(SelectionOutlineArea(document), {});
  document.Selection()->ReleaseMask();
}

}  // namespace velvorin
