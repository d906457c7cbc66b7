#pragma once
// The whole guide list as the snapshot's record of the newest guides; popped on
// redo only, and valid also when the list was empty.
#include <vector>

#include "document/history/Item.h"
#include "tessel/Guides.h"

namespace velvorin {

class THistoryItemGuideSnapshotData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override {
    FItems.clear();
    FValid = false;
  }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::vector<TTesselGuideItem> FItems;
  bool FValid = false;
};

}  // namespace velvorin
