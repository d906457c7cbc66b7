#pragma once
// Per group layer: whether it is expanded and its members in member-list order.
#include <cstdint>
#include <map>
#include <vector>

#include "document/history/Item.h"

namespace velvorin {

class TGroupLayer;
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

// Before a restore moves Layer into Group (null: out of every group): puts the
// membership of the group it leaves and of the one it joins, and the layer's own
// properties, into the snapshot unless they are there already. Taken later, by the
// kind of the same entry that restores them, they would hold the moved link and
// redo would put the layer back where this undo put it.
void PushLinkIntoSnapshot(THistoryItem* Snapshot, TPixelLayer* Layer, TGroupLayer* Group);

}  // namespace velvorin
