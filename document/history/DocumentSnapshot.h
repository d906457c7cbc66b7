#pragma once
// The document's size, resolution and colour mode. The history starts its
// snapshot with one of these (popped on redo only).
#include <cstdint>

#include "document/history/Item.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class THistoryItemDocumentSnapshotData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  int32_t FWidth = -1;
  int32_t FHeight = -1;
  int32_t FDpi = -1;
  TTesselColorMode FMode = TTesselColorMode::None;
  bool FValid = false;
};

}  // namespace velvorin
