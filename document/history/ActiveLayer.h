#pragma once
// Which layer was active: its ID, and its stack index for when the ID is gone.
#include <cstdint>

#include "document/history/Item.h"

namespace velvorin {

class TPixelLayer;

class THistoryItemActiveLayerData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TPixelLayer* Layer);
  // The document's active layer.
  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }
  int32_t LayerID() const { return FLayerID; }
  int32_t LayerIndex() const { return FLayerIndex; }

  bool GetHasData() const override { return FLayerID >= 0 && FLayerIndex >= 0; }
  void Clear() override { FLayerID = FLayerIndex = -1; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  int32_t FLayerID = -1;
  int32_t FLayerIndex = -1;
};

}  // namespace velvorin
