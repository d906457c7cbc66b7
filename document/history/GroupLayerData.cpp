/*
 * Records, for each group layer, whether it is expanded and the IDs of its members, and undoes a
 * step by relinking each recorded group to exactly those members. When a restore is given a
 * snapshot, the first pass copies each group's current state into it, and the loop after that
 * captures every layer that will leave or join a group. Only then does the second pass relink the
 * groups. PushLinkIntoSnapshot is exported, so a layer's move between groups can be captured
 * before any restore that makes it.
 */
#include "document/history/GroupLayerData.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "document/history/LayerDeletion.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemGroupLayerDataData>;

namespace {

// Null groups and groups deleted in the newest state are skipped. A group already in the
// snapshot's record keeps that first entry.
void PushGroupIntoSnapshot(THistoryItem& Snapshot, TPixelLayer* Group) {
  if (!Group || DeletedInNewest(Snapshot, Group->ID())) return;
  THistoryItemGroupLayerDataData& data = GroupLayerData(Snapshot);
  if (!data.Contains(Group->ID())) data.Push(Group);
}

}  // namespace

void PushLinkIntoSnapshot(THistoryItem* Snapshot, TPixelLayer* Layer, TGroupLayer* Group) {
  // A layer whose Master already is Group does not move, so nothing is captured for it.
  if (!Snapshot || !Layer || Layer->Master() == Group) return;
  PushGroupIntoSnapshot(*Snapshot, Layer->Master());
  PushGroupIntoSnapshot(*Snapshot, Group);
  if (DeletedInNewest(*Snapshot, Layer->ID())) return;
  THistoryItemLayerPropertiesData& properties = LayerProperties(*Snapshot);
  if (!properties.Contains(Layer->ID())) properties.Push(Layer);
}

void THistoryItemGroupLayerDataData::Push(TPixelLayer* Layer) {
  auto* group = dynamic_cast<TGroupLayer*>(Layer);
  // Takes only true group layers not yet recorded. A second push for the same ID is logged and
  // ignored, so the first capture stands.
  if (!group || group->Style() != TLayerStyle::Group || FItems.count(group->ID())) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  TGroupPropertiesDataItem item;
  item.Expanded = group->Expanded();
  // Member IDs are kept in LinkedLayers order, which is the order the pop relinks them in.
  for (const TPixelLayer* member : group->LinkedLayers()) item.Childs.push_back(member->ID());
  FItems.emplace(group->ID(), std::move(item));
}

void THistoryItemGroupLayerDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                             TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TLayerAccess& layers = *document.Layer();
  // Snapshot is non-null here only when the item restores into a snapshot. The newest-state
  // capture is skipped when the item is the snapshot itself.
  if (Snapshot) {
    // All of it before the first pop: a pop takes members from other groups, so a
    // group or member taken after it would hold this entry's links, not the newest.
    RestoreRecords<THistoryItemGroupLayerDataData>(
        FItems, Snapshot, THistoryItemData::GroupLayerData, Direction,
        [&](THistoryItemGroupLayerDataData& Other, int32_t Id, const auto& Item) {
          if (!DeletedInNewest(*Snapshot, Id)) Other.Push(layers.GetByID(Id));
        },
        [](int32_t, const auto&) {});
    for (const auto& [id, item] : FItems) {
      auto* group = dynamic_cast<TGroupLayer*>(layers.GetByID(id));
      // Groups missing from the document are skipped, as are records whose pop directions exclude
      // this direction.
      if (!group || !FPopDirections.Contains(Direction)) continue;
      const std::vector<TPixelLayer*> members = group->LinkedLayers();
      // A member linked now but absent from the record is about to leave the group, so its move
      // out (null target) is captured.
      for (TPixelLayer* member : members)
        if (std::find(item.Childs.begin(), item.Childs.end(), member->ID()) == item.Childs.end())
          PushLinkIntoSnapshot(Snapshot, member, nullptr);
      // Each recorded member is about to join the group, or to stay in it, which
      // PushLinkIntoSnapshot ignores.
      for (int32_t member : item.Childs) PushLinkIntoSnapshot(Snapshot, layers.GetByID(member), group);
    }
  }
  // With a null snapshot, only the pop callback does work in this pass.
  RestoreRecords<THistoryItemGroupLayerDataData>(
      FItems, nullptr, THistoryItemData::GroupLayerData, Direction,
      [](THistoryItemGroupLayerDataData&, int32_t, const auto&) {},
      [&](int32_t Id, const auto& Item) {
        auto* group = dynamic_cast<TGroupLayer*>(layers.GetByID(Id));
        if (!group) {
          Log::Warning("Invalid layer popped");
          return;
        }
        {
          TUpdateScope documentScope(document.Data());
          TUpdateScope groupScope(group);
          // Unlinking everything first makes the result the recorded list in recorded order,
          // whatever the group held before.
          group->UnlinkAll();
          for (int32_t member : Item.Childs) group->LinkLayer(layers.GetLayer(layers.IndexOf(member)), false);
          group->SetExpanded(Item.Expanded);
        }
        // Uses the group's bounds after the relink.
        UpdateRestoreOptions(group->Bounds(), {TRestoreOptionsFlag::Invalidate});
      });
}

}  // namespace velvorin
