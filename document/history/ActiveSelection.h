#pragma once
// Which saved selection was active: its ID, and its list position for when the ID
// is gone.
#include <cstdint>

#include "document/history/Item.h"

namespace velvorin {

class TSelectionItem;

class THistoryItemActiveSelectionData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document, TSelectionItem* Selection);
  void Push(TDocumentData* Document, int32_t SelectionIndex);
  // The active saved selection; a missing document only clears.
  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FSelectionID >= 0 && FSelectionIndex >= 0; }
  void Clear() override { FSelectionID = FSelectionIndex = -1; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  int32_t FSelectionID = -1;
  int32_t FSelectionIndex = -1;
};

}  // namespace velvorin
