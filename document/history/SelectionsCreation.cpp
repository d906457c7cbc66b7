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
    auto& other = static_cast<THistoryItemSelectionsExistenceData&>(Snapshot->GetData(FKind));
    for (const auto& [id, item] : FItems) {
      if (other.Contains(id)) continue;
      if (FKind == THistoryItemData::SelectionsCreation)
        other.Push(Document, selections.GetByID(id));
      else
        other.Push(id, item.Index);
    }
  }
  THistoryUpdateScope documentScope(document.Data());
  if (Direction == FMakeDirection) {
    // Lowest position first, so every selection lands at its stored position.
    std::vector<std::pair<int32_t, int32_t>> order;  // index, ID
    for (const auto& [id, item] : FItems) order.emplace_back(item.Index, id);
    std::sort(order.begin(), order.end());
    for (const auto& [index, id] : order)
      if (!selections.GetByID(id)) selections.Add(id, index);
    return;
  }
  for (const auto& [id, item] : FItems)
    if (selections.GetByID(id)) selections.Delete(selections.IndexOf(id));
}

}  // namespace velvorin
