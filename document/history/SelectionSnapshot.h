#pragma once
// Whether the newest state had an active selection; the history's snapshot
// releases the selection on redo when it had none.
#include "document/history/Item.h"

namespace velvorin {

class THistoryItemSelectionSnapshotData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override { FValid = FDelete = false; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  bool FValid = false;
  bool FDelete = false;
};

}  // namespace velvorin
