#include "document/history/GroupLayerData.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "document/history/LayerDeletion.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemGroupLayerDataData>;

void THistoryItemGroupLayerDataData::Push(TPixelLayer* Layer) {
  auto* group = dynamic_cast<TGroupLayer*>(Layer);
  if (!group || group->Style() != TLayerStyle::Group || FItems.count(group->ID())) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  TGroupPropertiesDataItem item;
  item.Expanded = group->Expanded();
  for (const TPixelLayer* member : group->LinkedLayers()) item.Childs.push_back(member->ID());
  FItems.emplace(group->ID(), std::move(item));
}

void THistoryItemGroupLayerDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                             TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TLayerAccess& layers = *document.Layer();
  RestoreRecords<THistoryItemGroupLayerDataData>(
      FItems, Snapshot, THistoryItemData::GroupLayerData, Direction,
      [&](THistoryItemGroupLayerDataData& other, int32_t id, const auto& item) {
        if (!DeletedInNewest(*Snapshot, id)) other.Push(layers.GetByID(id));
      },
      [&](int32_t id, const auto& item) {
        auto* group = dynamic_cast<TGroupLayer*>(layers.GetByID(id));
        if (!group) {
          Log::Warning("Invalid layer popped");
          return;
        }
        {
          THistoryUpdateScope documentScope(document.Data());
          THistoryUpdateScope groupScope(group);
          group->UnlinkAll();
          for (int32_t member : item.Childs) group->LinkLayer(layers.GetLayer(layers.IndexOf(member)), false);
          group->SetExpanded(item.Expanded);
        }
        UpdateRestoreOptions(group->Bounds(), {TRestoreOptionsFlag::Invalidate});
      });
}

}  // namespace velvorin
