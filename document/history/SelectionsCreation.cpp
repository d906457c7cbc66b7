/*
 * Records saved selections by ID with their list index, for a step that created or deleted them.
 * Restore in FMakeDirection makes each recorded ID again through MakeAgain; in the other direction
 * it deletes those that exist. Before either, with a snapshot, it records the active saved
 * selection, stores the current list order once in the snapshot's creation object, and pushes each
 * recorded ID the snapshot's same-kind object lacks. A creation object pushes from the live
 * selection, so a missing one is skipped with a warning; a deletion object copies the stored
 * index.
 */
#include "document/history/SelectionsCreation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionsExistenceData>;

void THistoryItemSelectionsExistenceData::Push(TDocumentData* Document, TSelectionItem* Selection) {
  if (!Document || !Selection) {
    Log::Warning("Invalid selection pushed");
    return;
  }
  Push(Selection->ID(), Document->Selections()->IndexOf(Selection));
}

void THistoryItemSelectionsExistenceData::Push(int32_t SelectionID, int32_t SelectionIndex) {
  // A duplicate ID is refused, so the index from the first push stands.
  if (FItems.count(SelectionID)) {
    Log::Warning("Invalid selection pushed");
    return;
  }
  FItems.emplace(SelectionID, TSelectionsCreationItem{SelectionIndex});
}

void THistoryItemSelectionsExistenceData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                  TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TSelections& selections = *document.Selections();
  if (Snapshot) {
    // The newest active saved selection, before the list changes under it.
    if (!Snapshot->HasData(THistoryItemData::ActiveSelection) && selections.Active())
      ActiveSelection(*Snapshot).Push(Document);
    auto& creation = static_cast<THistoryItemSelectionsExistenceData&>(
        Snapshot->GetData(THistoryItemData::SelectionsCreation));
    if (!creation.FHasOrder) {
      creation.FHasOrder = true;
      for (int32_t i = 0; i < selections.Count(); ++i) creation.FOrder.push_back(selections.Get(i)->ID());
    }
    // When FKind is SelectionsCreation, this is the same object as the creation object above.
    auto& other = static_cast<THistoryItemSelectionsExistenceData&>(Snapshot->GetData(FKind));
    for (const auto& [id, item] : FItems) {
      if (other.Contains(id)) continue;
      if (FKind == THistoryItemData::SelectionsCreation)
        other.Push(Document, selections.GetByID(id));
      else
        other.Push(id, item.Index);
    }
  }
  TUpdateScope documentScope(document.Data());
  if (Direction == FMakeDirection) {
    MakeAgain(selections);
    return;
  }
  // Each index is looked up again per ID because every deletion shifts the indices after it.
  for (const auto& [id, item] : FItems)
    if (selections.GetByID(id)) selections.Delete(selections.IndexOf(id));
}

void THistoryItemSelectionsExistenceData::MakeAgain(TSelections& Selections) {
  // With the newest order known, each selection goes right after its nearest
  // predecessor there (selections that go again later may sit in between).
  for (size_t k = 0; k < FOrder.size(); ++k) {
    const int32_t id = FOrder[k];
    if (Selections.GetByID(id) || !FItems.count(id)) continue;
    int32_t index = 0;
    // Example: FOrder {4, 7, 9}, FItems holds 7 and 9, and the list holds 4 at index 0. ID 7 finds
    // 4 at 0 and goes to 1; ID 9 then finds 7 at 1 and goes to 2. Without 4 in the list, 7 would
    // go to 0.
    for (size_t j = k; j-- > 0;)
      if (const int32_t at = Selections.IndexOf(FOrder[j]); at >= 0) {
        index = at + 1;
        break;
      }
    Selections.Add(id, index);
  }
  // Otherwise (and for any not in it) lowest stored position first.
  std::vector<std::pair<int32_t, int32_t>> order;  // index, ID
  // The pairs sort by index and then by ID, so lower stored positions are added first. Example:
  // stored indices 2 and 0 add the selection at 0 before the one at 2.
  for (const auto& [id, item] : FItems) order.emplace_back(item.Index, id);
  std::sort(order.begin(), order.end());
  // Selections the first loop already made are skipped.
  for (const auto& [index, id] : order)
    if (!Selections.GetByID(id)) Selections.Add(id, index);
}

}  // namespace velvorin
