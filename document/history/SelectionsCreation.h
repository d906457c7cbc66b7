#pragma once
// A saved selection the step made: undo deletes it, redo makes an empty one with
// the same ID at its position (name, location and mask come back through the
// snapshot). SelectionsDeletion is the same with the directions exchanged.
#include <cstdint>
#include <map>
#include <vector>

#include "document/history/Item.h"

namespace velvorin {

class TSelectionItem;
class TSelections;

struct TSelectionsCreationItem {
  int32_t Index = 0;
};
using TSelectionsDeletionItem = TSelectionsCreationItem;

class THistoryItemSelectionsExistenceData : public THistoryItemCustomData {
 public:
  THistoryItemSelectionsExistenceData(THistoryItem* HistoryItem, TRestoreDirection MakeDirection,
                                      THistoryItemData Kind)
      : THistoryItemCustomData(HistoryItem), FMakeDirection(MakeDirection), FKind(Kind) {}

  void Push(TDocumentData* Document, TSelectionItem* Selection);
  void Push(int32_t SelectionID, int32_t SelectionIndex);
  bool Contains(int32_t SelectionID) const { return FItems.count(SelectionID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override {
    FItems.clear();
    FOrder.clear();
    FHasOrder = false;
  }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  void MakeAgain(TSelections& Selections);

  // In the snapshot's creation object: the newest order of the saved selections,
  // taken before the first restore changes the list, so that redo puts the
  // selections it makes again between the right neighbours.
  std::vector<int32_t> FOrder;
  bool FHasOrder = false;
  TRestoreDirection FMakeDirection;
  THistoryItemData FKind;
  std::map<int32_t, TSelectionsCreationItem> FItems;
};

class THistoryItemSelectionsCreationData : public THistoryItemSelectionsExistenceData {
 public:
  explicit THistoryItemSelectionsCreationData(THistoryItem* HistoryItem)
      : THistoryItemSelectionsExistenceData(HistoryItem, TRestoreDirection::Forward,
                                            THistoryItemData::SelectionsCreation) {}
};

}  // namespace velvorin
