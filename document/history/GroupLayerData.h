#pragma once
// Per group layer: whether it is expanded and its members in member-list order.
#include <cstdint>
#include <map>
#include <vector>

#include "document/history/Item.h"

namespace velvorin {

class TPixelLayer;

struct TGroupPropertiesDataItem {
  bool Expanded = true;
  std::vector<int32_t> Childs;  // member layer IDs
};

class THistoryItemGroupLayerDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TPixelLayer* Layer);
  bool Contains(int32_t LayerID) const { return FItems.count(LayerID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::map<int32_t, TGroupPropertiesDataItem> FItems;
};

}  // namespace velvorin
