/*
 * Captures the layer stack as a map from layer ID to stack index and puts it back by moving each
 * recorded layer to its index. PushStackIntoSnapshot is shared with the creation and deletion
 * kinds, so the snapshot receives the stack and the active layer before any of them changes the
 * stack.
 */
#include "document/history/LayerArrangement.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemLayerArrangementData>;

void PushStackIntoSnapshot(TDocumentData* Document, THistoryItem* Snapshot) {
  if (!Snapshot || !Document) return;
  if (!Snapshot->HasData(THistoryItemData::LayerArrangement)) LayerArrangement(*Snapshot).Push(Document);
  if (!Snapshot->HasData(THistoryItemData::ActiveLayer) && Document->Layer()->Active())
    ActiveLayer(*Snapshot).Push(Document);
}

void THistoryItemLayerArrangementData::Push(TDocumentData* Document) {
  // Clearing first makes a repeated Push replace the earlier capture, and a null document leaves
  // the object empty.
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  TLayerAccess& layers = *Document->Layer();
  for (int32_t i = 0; i < layers.Count(); ++i) FItems[layers.GetLayer(i)->ID()] = i;
}

void THistoryItemLayerArrangementData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                               TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  PushStackIntoSnapshot(Document, Snapshot);
  // Moving the layers in ascending order of their stored index always reproduces
  // the stored stack.
  std::vector<std::pair<int32_t, int32_t>> order;  // index, ID
  for (const auto& [id, index] : FItems) order.emplace_back(index, id);
  // The pairs sort by index. For example, {7:2, 3:0, 5:1} gives the order (0,3), (1,5), (2,7), so
  // layer 3 moves first.
  std::sort(order.begin(), order.end());
  {
    TUpdateScope documentScope(document.Data());
    // IDs with no layer in the document are skipped; the whole document area is then invalidated.
    for (const auto& [index, id] : order)
      if (TPixelLayer* layer = document.Layer()->GetByID(id)) layer->SetIndex(index);
  }
  UpdateRestoreOptions(TRect{0, 0, document.Data()->Width(), document.Data()->Height()},
                       {TRestoreOptionsFlag::Invalidate});
}

}  // namespace velvorin
