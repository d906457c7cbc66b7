/*
 * Records layers by ID with their style and stack index. Restore either makes them again bottom
 * first or deletes them, depending on whether Direction equals the kind's make direction: Forward
 * for creation, Back for deletion. Before either, the snapshot receives the stack order, the
 * active layer, and this kind's records for the IDs it lacks.
 */
#include "document/history/LayerCreation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemLayerExistenceData>;

// Text and Group get their own classes; any other style makes a plain pixel layer.
TPixelLayer* MakeHistoryLayer(TTesselLayerCollection* Collection, TLayerStyle Style, int32_t ID, int32_t Index) {
  TPixelLayer* layer = nullptr;
  switch (Style) {
    case TLayerStyle::Text:
      layer = new TTextLayer(ID, Collection);
      break;
    case TLayerStyle::Group:
      layer = new TGroupLayer(ID, Collection);
      break;
    default:
      layer = new TPixelLayer(ID, Collection);
      break;
  }
  layer->SetIndex(Index);
  return layer;
}

void THistoryItemLayerExistenceData::Push(TPixelLayer* Layer) {
  if (!Layer) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  Push(Layer->ID(), Layer->Index(), Layer->Style());
}

void THistoryItemLayerExistenceData::Push(int32_t LayerID, int32_t Index, TLayerStyle Style) {
  // A duplicate ID is refused, so the first capture of a layer within one step is the one kept.
  if (FItems.count(LayerID)) {
    Log::Warning("Invalid layer id pushed");
    return;
  }
  FItems.emplace(LayerID, TLayerCreationItem{Style, Index});
}

void THistoryItemLayerExistenceData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                             TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TLayerAccess& layers = *document.Layer();
  if (Snapshot) {
    PushStackIntoSnapshot(Document, Snapshot);
    auto& other = static_cast<THistoryItemLayerExistenceData&>(Snapshot->GetData(FKind));
    for (const auto& [id, item] : FItems) {
      if (other.Contains(id)) continue;
      // For creation, the snapshot records the layer as it is now in the document; for deletion,
      // the stored ID, index and style are copied.
      if (FKind == THistoryItemData::LayerCreation)
        other.Push(layers.GetByID(id));
      else
        other.Push(id, item.Index, item.Style);
    }
  }
  TUpdateScope documentScope(document.Data());
  if (Direction == FMakeDirection) {
    // Bottom first, so every layer lands at its stored index.
    std::vector<std::pair<int32_t, const TLayerCreationItem*>> order;
    for (const auto& [id, item] : FItems) order.emplace_back(id, &item);
    // Orders by ascending index, keeping ID order for ties. For example, ID 4 at index 2 and ID 9
    // at index 0 give 9 first, then 4. IDs that already exist are skipped, so a repeated restore
    // makes no duplicates.
    std::stable_sort(order.begin(), order.end(), [](const auto& A, const auto& B) { return A.second->Index < B.second->Index; });
    for (const auto& [id, item] : order)
      if (!layers.GetByID(id)) MakeHistoryLayer(document.Data()->Layers(), item->Style, id, item->Index);
    return;
  }
  for (const auto& [id, item] : FItems) {
    if (TPixelLayer* layer = layers.GetByID(id)) {
      UpdateRestoreOptions(layer->Bounds(), {TRestoreOptionsFlag::Invalidate});
      // The layer is unlinked from its group before it is deleted, and its bounds are added to the
      // restore area.
      if (layer->Master()) layer->Master()->UnlinkLayer(layer);
      document.Data()->Layers()->Delete(layer->Index());
    }
  }
}

}  // namespace velvorin
