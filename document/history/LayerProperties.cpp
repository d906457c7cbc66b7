#include "document/history/LayerProperties.h"

#include <stdexcept>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "document/history/LayerDeletion.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemLayerPropertiesData>;

namespace {

// The group a pop of Item leaves Layer in.
TGroupLayer* LinkTarget(TDocumentData& Document, TPixelLayer& Layer, const TPixelPropertiesDataItem& Item) {
  if (!Item.Options.Contains(TLayerOption::Grouped) || Item.MasterID == -1) return Layer.Master();
  return dynamic_cast<TGroupLayer*>(Document.Layer()->GetByID(Item.MasterID));
}

}  // namespace

void THistoryItemLayerPropertiesData::Push(TPixelLayer* Layer) {
  if (!Layer || FItems.count(Layer->ID())) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  TPixelPropertiesDataItem item;
  item.Name = Layer->Name();
  item.Style = Layer->Style();
  item.Locking = Layer->Locking();
  item.Color = Layer->Color();
  item.Visible = Layer->Visible();
  item.MasterID = Layer->Options().Contains(TLayerOption::Grouped) && Layer->Master() ? Layer->Master()->ID() : -1;
  item.Options = Layer->Options();
  item.BlendMode = Layer->BlendMode();
  item.Opacity = Layer->Opacity();
  item.Location = Layer->Location();
  if (Layer->Pixel()) {
    item.HasFillColor = true;
    item.FillColor = Layer->Pixel()->FillColor();
  }
  FItems.emplace(Layer->ID(), std::move(item));
}

void THistoryItemLayerPropertiesData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                              TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  if (Snapshot) {
    // All of it before the first pop: a group's pop shows or hides its members and a
    // member's pop moves it between groups, so a record taken after them would not
    // be the newest state.
    RestoreRecords<THistoryItemLayerPropertiesData>(
        FItems, Snapshot, THistoryItemData::LayerProperties, Direction,
        [&](THistoryItemLayerPropertiesData& Other, int32_t Id, const auto& Item) {
          if (!DeletedInNewest(*Snapshot, Id)) Other.Push(document.Layer()->GetByID(Id));
        },
        [](int32_t, const auto&) {});
    if (FPopDirections.Contains(Direction))
      for (const auto& [id, item] : FItems)
        if (TPixelLayer* layer = document.Layer()->GetByID(id))
          PushLinkIntoSnapshot(Snapshot, layer, LinkTarget(document, *layer, item));
  }
  // Groups first: showing a group shows its members again as they were when it was
  // hidden, which would undo a member's own visibility popped before it.
  for (const bool groups : {true, false})
    RestoreRecords<THistoryItemLayerPropertiesData>(
        FItems, nullptr, THistoryItemData::LayerProperties, Direction,
        [](THistoryItemLayerPropertiesData&, int32_t, const auto&) {},
        [&](int32_t Id, const auto& Item) {
          if ((Item.Style == TLayerStyle::Group) == groups) Pop(document, Id, Item);
        });
}

void THistoryItemLayerPropertiesData::Pop(TDocumentData& Document, int32_t LayerID,
                                          const TPixelPropertiesDataItem& Item) {
  TPixelLayer* layer = Document.Layer()->GetByID(LayerID);
  if (!layer) {
    Log::Warning("Invalid layer popped");
    return;
  }
  TRect old;
  bool changed = false;
  {
    TUpdateScope documentScope(Document.Data());
    TUpdateScope layerScope(layer);
    old = layer->Bounds();
    changed = layer->Visible() != Item.Visible || layer->BlendMode() != Item.BlendMode ||
              layer->Opacity() != Item.Opacity || RoundRect(layer->Location()) != RoundRect(Item.Location);
    layer->SetName(Item.Name);
    layer->SetLocking(Item.Locking);
    // A group's setter shows or hides its members; a member's setter would show its
    // group. Groups pop first through their setter, so a member takes its own
    // stored flag without reaching its group.
    if (layer->Style() == TLayerStyle::Group)
      layer->SetVisible(Item.Visible);
    else
      layer->TTesselCustomLayer::SetVisible(Item.Visible);
    layer->SetOptions(Item.Options);
    layer->SetBlendMode(Item.BlendMode);
    layer->SetOpacity(Item.Opacity);
    layer->SetLocation(Item.Location);
    if (layer->Pixel() && Item.HasFillColor) layer->Pixel()->SetFillColor(Item.FillColor);
    if (Item.Options.Contains(TLayerOption::Grouped) && Item.MasterID != -1) {
      TPixelLayer* master = Document.Layer()->GetByID(Item.MasterID);
      if (master) {
        auto* group = dynamic_cast<TGroupLayer*>(master);
        if (!group) throw std::logic_error("Stored master layer is not a group");
        // Linking again to the same group would move the layer to the end of its members.
        if (layer->Master() != group) group->LinkLayer(layer, false);
      } else if (layer->Master()) {
        layer->Master()->UnlinkLayer(layer);
      }
    }
    layer->SetColor(Item.Color);
    if (layer->Style() != Item.Style)
      if (auto* text = dynamic_cast<TTextLayer*>(layer)) text->ConvertTo(Item.Style);
  }
  if (changed) UpdateRestoreOptions(UnionArea(old, layer->Bounds()), {TRestoreOptionsFlag::Invalidate});
}

}  // namespace velvorin
