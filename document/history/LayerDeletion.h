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

// The layer does not exist in the newest state: a newer step deleted it, and this
// undo made it again. Redo deletes it once more, so the snapshot must not take its
// group or membership from the half-restored document.
bool DeletedInNewest(THistoryItem& Snapshot, int32_t LayerID);

}  // namespace velvorin
