/*
 * Keeps the name and location of saved selections by selection ID, and writes them back during
 * undo and redo. Push captures a selection only once. Restore hands the records to RestoreRecords
 * with two callbacks: one pushes each selection as it is now into the snapshot's record of this
 * kind, and the other applies the stored values.
 */
#include "document/history/SelectionsProperties.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionsPropertiesData>;

void THistoryItemSelectionsPropertiesData::Push(TSelectionItem* Selection) {
  // A null selection and an ID that is already recorded both stop here with the same warning, so
  // the first capture of an ID is never overwritten.
  if (!Selection || FItems.count(Selection->ID())) {
    Log::Warning("Invalid selection pushed");
    return;
  }
  FItems.emplace(Selection->ID(), TSelectionsPropertiesDataItem{Selection->Name(), Selection->Location()});
}

void THistoryItemSelectionsPropertiesData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                   TRestoreDirection Direction) {
  // When nothing is recorded, the document is not looked up and nothing is pushed into the
  // snapshot.
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TSelections& selections = *document.Selections();
  RestoreRecords<THistoryItemSelectionsPropertiesData>(
      FItems, Snapshot, THistoryItemData::SelectionsProperties, Direction,
      [&](THistoryItemSelectionsPropertiesData& Other, int32_t Id, const auto& Item) { Other.Push(selections.GetByID(Id)); },
      [&](int32_t Id, const auto& Item) {
        TSelectionItem* selection = selections.GetByID(Id);
        // The selection may have been deleted after the push; it is skipped so that the other
        // records still restore.
        if (!selection) {
          Log::Warning("Invalid selection popped");
          return;
        }
        // Both setters run inside one document update scope.
        TUpdateScope documentScope(document.Data());
        selection->SetName(Item.Name);
        selection->SetLocation(Item.Location);
      });
}

}  // namespace velvorin
