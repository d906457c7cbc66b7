#pragma once
// The stack order: every layer's ID with its stack index.
#include <cstdint>
#include <map>

#include "document/history/Item.h"

namespace velvorin {

class THistoryItemLayerArrangementData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::map<int32_t, int32_t> FItems;  // layer ID -> stack index
};

// Before a restore changes the layer stack: puts the stack order and the active
// layer into the snapshot when it holds neither yet, so that redo meets the newest
// ones. Taken later, by an older entry, they would lack the layers the newer
// entries added, removed or moved, and redo would stack or activate wrongly.
void PushStackIntoSnapshot(TDocumentData* Document, THistoryItem* Snapshot);

}  // namespace velvorin
