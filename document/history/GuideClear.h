#pragma once
// All guides were removed by the step: undo makes as many placeholder guides as
// there were, which the GuideData of the same step then rewrites.
#include <cstdint>

#include "document/history/Item.h"

namespace velvorin {

class THistoryItemGuideClearData : public THistoryItemCustomData {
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
