#pragma once
// A saved selection the step deleted: undo makes it again under its ID.
#include "document/history/SelectionsCreation.h"

namespace velvorin {

class THistoryItemSelectionsDeletionData : public THistoryItemSelectionsExistenceData {
 public:
  explicit THistoryItemSelectionsDeletionData(THistoryItem* HistoryItem)
      : THistoryItemSelectionsExistenceData(HistoryItem, TRestoreDirection::Back,
                                            THistoryItemData::SelectionsDeletion) {}
};

}  // namespace velvorin
