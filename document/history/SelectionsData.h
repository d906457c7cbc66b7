#pragma once
// Per saved selection: its mask, tiles shared with the mask bitmap.
#include <cstdint>
#include <map>

#include "document/history/Item.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TSelectionItem;

struct TSelectionsDataItem {
  int32_t Width = 0;
  int32_t Height = 0;
  TTesselColorFormat ColorFormat = TTesselColorFormat::None;
  THistoryTileManagerRef Data;  // null for an empty mask
};

class THistoryItemSelectionsDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TSelectionItem* Selection);
  bool Contains(int32_t SelectionID) const { return FItems.count(SelectionID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::map<int32_t, TSelectionsDataItem> FItems;
};

}  // namespace velvorin
