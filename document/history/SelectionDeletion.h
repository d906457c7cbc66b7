#pragma once
// The active selection was removed by the step: redo releases it again.
#include "document/history/SelectionCreation.h"

namespace velvorin {

class THistoryItemSelectionDeletionData : public THistoryItemSelectionExistenceData {
 public:
  explicit THistoryItemSelectionDeletionData(THistoryItem* HistoryItem)
      : THistoryItemSelectionExistenceData(HistoryItem, TRestoreDirection::Forward,
                                           THistoryItemData::SelectionDeletion) {}
};

}  // namespace velvorin
