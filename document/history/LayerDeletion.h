#pragma once
// A layer a step deleted: undo makes it again under its ID at its stack index
// before its properties and pixels come back; redo deletes it again.
#include "document/history/LayerCreation.h"

namespace velvorin {

class THistoryItemLayerDeletionData : public THistoryItemLayerExistenceData {
 public:
  explicit THistoryItemLayerDeletionData(THistoryItem* HistoryItem)
      : THistoryItemLayerExistenceData(HistoryItem, TRestoreDirection::Back, THistoryItemData::LayerDeletion) {}
};

}  // namespace velvorin
