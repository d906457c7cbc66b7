#pragma once
// The active selection was made by the step: undo releases it (its mask went into
// the snapshot first). SelectionDeletion is the same with the directions exchanged.
#include "document/history/Item.h"

namespace velvorin {

class THistoryItemSelectionExistenceData : public THistoryItemCustomData {
 public:
  THistoryItemSelectionExistenceData(THistoryItem* HistoryItem, TRestoreDirection ReleaseDirection,
                                     THistoryItemData Kind)
      : THistoryItemCustomData(HistoryItem), FReleaseDirection(ReleaseDirection), FKind(Kind) {}

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = false; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  TRestoreDirection FReleaseDirection;
  THistoryItemData FKind;
  bool FValid = false;
};

class THistoryItemSelectionCreationData : public THistoryItemSelectionExistenceData {
 public:
  explicit THistoryItemSelectionCreationData(THistoryItem* HistoryItem)
      : THistoryItemSelectionExistenceData(HistoryItem, TRestoreDirection::Back, THistoryItemData::SelectionCreation) {}
};

}  // namespace velvorin
