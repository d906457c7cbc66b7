/*
 * Records which layer is active as its ID and its stack index, and makes that layer active again
 * on restore. Restore finds the layer by ID first and falls back to the stored index only when
 * that ID is no longer in the stack; a layer hidden inside a collapsed group gives way to its
 * master.
 */
#include "document/history/ActiveLayer.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemActiveLayerData>;

void THistoryItemActiveLayerData::Push(TPixelLayer* Layer) {
  // Clearing first means a null layer leaves no data behind, so a later Restore returns at once.
  Clear();
  if (!Layer) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  FLayerID = Layer->ID();
  FLayerIndex = Layer->Index();
}

void THistoryItemActiveLayerData::Push(TDocumentData* Document) {
  if (!Document) {
    Clear();
    return;
  }
  Push(Document->Layer()->Active());
}

void THistoryItemActiveLayerData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                          TRestoreDirection Direction) {
  if (!GetHasData()) return;
  TDocumentData& document = AsDocumentData(Document);
  if (Snapshot && !Snapshot->HasData(THistoryItemData::ActiveLayer)) {
    // Met first while the document is unchanged: only capture now; the last pass
    // activates the layer once it exists again.
    ActiveLayer(*Snapshot).Push(Document);
    return;
  }
  TLayerAccess& layers = *document.Layer();
  int32_t index = layers.IndexOf(FLayerID);
  if (index < 0) index = FLayerIndex;
  TPixelLayer* layer = layers.GetLayer(index);
  // When the hidden layer has no master, its own index is still the one activated.
  if (layer && layer->Options().Contains(TLayerOption::Grouped) && !layer->Options().Contains(TLayerOption::Expanded)) {
    Log::Warning("Layer is invisible");
    if (layer->Master()) index = layer->Master()->Index();
  }
  layers.SetActiveIndex(index);
}

}  // namespace velvorin
