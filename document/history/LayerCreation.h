#pragma once
// A layer a step made: undo deletes it (after its state went into the snapshot),
// redo makes it again under the same ID at its stack index. LayerDeletion is the
// same with the directions exchanged.
#include <cstdint>
#include <map>

#include "document/Layer.h"
#include "document/history/Item.h"

namespace velvorin {

struct TLayerCreationItem {
  TLayerStyle Style = TLayerStyle::Pixel;
  int32_t Index = 0;
};
using TLayerDeletionItem = TLayerCreationItem;

// What the creation and deletion kinds share; MakeDirection is the direction in
// which the layer is made again.
class THistoryItemLayerExistenceData : public THistoryItemCustomData {
 public:
  THistoryItemLayerExistenceData(THistoryItem* HistoryItem, TRestoreDirection MakeDirection, THistoryItemData Kind)
      : THistoryItemCustomData(HistoryItem), FMakeDirection(MakeDirection), FKind(Kind) {}

  void Push(TPixelLayer* Layer);
  void Push(int32_t LayerID, int32_t Index, TLayerStyle Style);
  bool Contains(int32_t LayerID) const { return FItems.count(LayerID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  TRestoreDirection FMakeDirection;
  THistoryItemData FKind;
  std::map<int32_t, TLayerCreationItem> FItems;
};

class THistoryItemLayerCreationData : public THistoryItemLayerExistenceData {
 public:
  explicit THistoryItemLayerCreationData(THistoryItem* HistoryItem)
      : THistoryItemLayerExistenceData(HistoryItem, TRestoreDirection::Forward, THistoryItemData::LayerCreation) {}
};

// Makes a layer of Style with the ID in the collection, at Index.
TPixelLayer* MakeHistoryLayer(TTesselLayerCollection* Collection, TLayerStyle Style, int32_t ID, int32_t Index);

}  // namespace velvorin
