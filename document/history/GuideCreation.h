#pragma once
// A guide was appended by the step: undo removes the last guide.
#include <cstdint>

#include "document/history/Item.h"

namespace velvorin {

// The guide count at the push, shared by the creation and clear kinds.
class THistoryItemGuideCountData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override {
    FCount = 0;
    FValid = false;
  }

 protected:
  int32_t FCount = 0;
  bool FValid = false;
};

class THistoryItemGuideCreationData : public THistoryItemGuideCountData {
 public:
  using THistoryItemGuideCountData::THistoryItemGuideCountData;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;
};

}  // namespace velvorin
