/*
 * Records which saved selection is active as its ID and list position, and reactivates it on
 * restore. The index and document overloads look up a selection and hand it to the pointer form,
 * which clears first so that a missing document or selection leaves no data.
 */
#include "document/history/ActiveSelection.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemActiveSelectionData>;

void THistoryItemActiveSelectionData::Push(TDocumentData* Document, TSelectionItem* Selection) {
  Clear();
  if (!Document || !Selection) {
    Log::Warning("Invalid selection pushed");
    return;
  }
  FSelectionID = Selection->ID();
  FSelectionIndex = Document->Selections()->IndexOf(Selection);
}

void THistoryItemActiveSelectionData::Push(TDocumentData* Document, int32_t SelectionIndex) {
  if (!Document) {
    Clear();
    return;
  }
  Push(Document, Document->Selections()->Get(SelectionIndex));
}

void THistoryItemActiveSelectionData::Push(TDocumentData* Document) {
  if (!Document) {
    Clear();
    return;
  }
  Push(Document, Document->Selections()->Active());
}

void THistoryItemActiveSelectionData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                              TRestoreDirection Direction) {
  if (!GetHasData()) return;
  TDocumentData& document = AsDocumentData(Document);
  // When the snapshot holds no active-selection data yet, the current selection is captured into
  // it and nothing is reactivated on this pass.
  if (Snapshot && !Snapshot->HasData(THistoryItemData::ActiveSelection)) {
    ActiveSelection(*Snapshot).Push(Document);
    return;
  }
  TSelections& selections = *document.Selections();
  int32_t index = selections.IndexOf(FSelectionID);
  // The stored position is used only when the ID is no longer found in the list.
  if (index < 0) index = FSelectionIndex;
  selections.SetActiveIndex(index);
}

}  // namespace velvorin
