#pragma once
// A guide was appended by the step: undo removes the last guide.
#include <cstdint>

#include "document/history/Item.h"

namespace velvorin {

class THistoryItemGuideCreationData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override {
    FCount = 0;
    FValid = false;
  }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  int32_t FCount = 0;
  bool FValid = false;
};

}  // namespace velvorin
