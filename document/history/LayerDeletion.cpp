#include "document/history/LayerDeletion.h"

// The deletion kind is the creation kind with the directions exchanged; see
// LayerCreation.cpp.

namespace velvorin {

bool DeletedInNewest(THistoryItem& Snapshot, int32_t LayerID) {
  return Snapshot.HasData(THistoryItemData::LayerDeletion) &&
         Snapshot.Data<THistoryItemLayerDeletionData>(THistoryItemData::LayerDeletion).Contains(LayerID);
}

}  // namespace velvorin
