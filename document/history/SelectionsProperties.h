/*
 * Declares the data kind for saved-selection properties: a map filled by Push and applied by
 * Restore. GetHasData reports whether any ID is stored, and Clear empties the map.
 */
#pragma once
// Per saved selection: its name and location.
#include <cstdint>
#include <map>
#include <string>

#include "document/history/Item.h"
#include "tessel/Types.h"

namespace velvorin {

class TSelectionItem;

struct TSelectionsPropertiesDataItem {
  std::string Name;
  TRect Location;
};

class THistoryItemSelectionsPropertiesData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TSelectionItem* Selection);
  bool Contains(int32_t SelectionID) const { return FItems.count(SelectionID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  // The map is ordered by selection ID with one record per ID, which is why Contains and the
  // duplicate check in Push need only a count.
  std::map<int32_t, TSelectionsPropertiesDataItem> FItems;
};

}  // namespace velvorin
