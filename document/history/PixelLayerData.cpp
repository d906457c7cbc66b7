/*
 * Records a layer bitmap's tiles for undo and redo, keyed by layer ID and content (pixel or
 * impasto). A layer push builds a fresh tile manager that maps the bitmap's tiles over a clipped
 * area. A tile-manager push shares the paint engine's saved tiles, and only its valid ones come
 * back. The first record for a key stands and later pushes for it are ignored. Restore first has
 * the snapshot record the current bitmap of each key it lacks. Then, in the directions in
 * FPopDirections, Pop writes each record back and reports the changed area in document
 * coordinates.
 */
#include "document/history/PixelLayerData.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"
#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"

namespace velvorin {

using Log = TLog<THistoryItemPixelLayerDataData>;

// Returns null for a null layer; otherwise the impasto or the pixel bitmap, which the callers
// still check for null.
TTesselBitmap* LayerBitmap(TPixelLayer* Layer, TPixelDataItemContent Content) {
  if (!Layer) return nullptr;
  return Content == TPixelDataItemContent::Impasto ? Layer->Impasto() : Layer->Pixel();
}

void THistoryItemPixelLayerDataData::Push(TPixelLayer* Layer) { Push(Layer, TRect{}); }

void THistoryItemPixelLayerDataData::Push(TPixelLayer* Layer, TPixelDataItemContent Content) {
  Push(Layer, Content, TRect{});
}

// The pixel content is always recorded; impasto only when the layer has it, so a layer without
// relief gets no impasto record.
void THistoryItemPixelLayerDataData::Push(TPixelLayer* Layer, const TRect& Area) {
  if (!Layer) return;
  Push(Layer, TPixelDataItemContent::Pixel, Area);
  if (Layer->HasImpasto()) Push(Layer, TPixelDataItemContent::Impasto, Area);
}

void THistoryItemPixelLayerDataData::Push(TPixelLayer* Layer, TPixelDataItemContent Content, const TRect& Area) {
  // A group layer is refused here, and Pop refuses one too, so no record is ever written back to a
  // group.
  if (!Layer || Layer->Style() == TLayerStyle::Group) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  const TPixelDataKey key{Layer->ID(), Content};
  if (FItems.count(key)) return;
  TTesselBitmap* bitmap = LayerBitmap(Layer, Content);
  TPixelDataItem item;
  item.Content = Content;
  // A missing, empty or tileless bitmap is recorded as Clear with no tiles, so its restore empties
  // the bitmap instead of mapping anything.
  if (!bitmap || bitmap->Empty() || !bitmap->TileManager()) {
    item.RestoreMode = TPixelDataItemRestoreMode::Clear;
  } else {
    // Example: Area {-10, 5, 300, 50} on a 256 by 128 bitmap becomes {0, 5, 256, 50}; an empty
    // Area covers the whole bitmap.
    TRect area = Area.IsEmpty() ? TRect{0, 0, bitmap->Width(), bitmap->Height()} : Area;
    area = TRect{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, bitmap->Width()),
                 std::min(area.Bottom, bitmap->Height())};
    item.RestoreMode = TPixelDataItemRestoreMode::All;
    item.Area = area;
    item.Width = bitmap->Width();
    item.Height = bitmap->Height();
    item.ColorFormat = bitmap->ColorFormat();
    // The record's manager has the bitmap's full size, so Area positions mean the same in it as in
    // the bitmap.
    item.Data = THistoryTileManagerRef::Adopt(new TTesselTileManager(item.Width, item.Height, item.ColorFormat));
    // Never-painted tiles are left out: locking them would allocate and fill them.
    item.Data->MapTiles(bitmap->TileManager(), area.Left, area.Top, area.Right, area.Bottom, true);
  }
  FItems.emplace(key, std::move(item));
}

void THistoryItemPixelLayerDataData::Push(int32_t LayerID, TTesselTileManager* SrcData, TPixelDataItemContent Content,
                                          const TRect& Area) {
  if (LayerID < 0 || !SrcData) {
    Log::Warning("Invalid TileManager pushed");
    return;
  }
  const TPixelDataKey key{LayerID, Content};
  if (FItems.count(key)) return;
  TPixelDataItem item;
  item.Content = Content;
  item.RestoreMode = TPixelDataItemRestoreMode::ValidOnly;
  // An empty Area covers SrcData's full size; a given Area is kept as passed, without clamping.
  item.Area = Area.IsEmpty() ? TRect{0, 0, SrcData->Width(), SrcData->Height()} : Area;
  item.Width = SrcData->Width();
  item.Height = SrcData->Height();
  item.ColorFormat = SrcData->ColorFormat();
  item.Data = THistoryTileManagerRef::Share(SrcData);
  FItems.emplace(key, std::move(item));
}

bool THistoryItemPixelLayerDataData::Contains(int32_t LayerID, TPixelDataItemContent Content) const {
  return FItems.count(TPixelDataKey{LayerID, Content}) != 0;
}

TTesselTileManager* THistoryItemPixelLayerDataData::GetData(TPixelLayer* Layer, TPixelDataItemContent Content) const {
  if (!Layer) return nullptr;
  auto it = FItems.find(TPixelDataKey{Layer->ID(), Content});
  return it == FItems.end() ? nullptr : it->second.Data.Get();
}

void THistoryItemPixelLayerDataData::Restore(TDocumentData* Document, TPixelLayer* Layer,
                                             TPixelDataItemContent Content) {
  // Restores this one key only, in any direction and without touching a snapshot; a key with no
  // record does nothing.
  if (FItems.empty() || !Layer) return;
  const TPixelDataKey key{Layer->ID(), Content};
  auto it = FItems.find(key);
  if (it != FItems.end()) Pop(AsDocumentData(Document), key, it->second);
}

void THistoryItemPixelLayerDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                             TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  for (const auto& [key, item] : FItems) {
    // The snapshot takes the whole bitmap as it stands before this Pop, so the opposite restore
    // can return to it. Contains keeps its first capture when several steps touch the same layer.
    if (Snapshot) {
      auto& other = PixelLayerData(*Snapshot);
      if (!other.Contains(key.LayerID, key.Content))
        other.Push(document.Layer()->GetByID(key.LayerID), key.Content, TRect{});
    }
    // In a direction outside FPopDirections the snapshot is still filled, but the layer is left as
    // it is.
    if (FPopDirections.Contains(Direction)) Pop(document, key, item);
  }
}

void THistoryItemPixelLayerDataData::Pop(TDocumentData& Document, const TPixelDataKey& Key,
                                         const TPixelDataItem& Item) {
  // The record keeps only the layer's ID, so the layer is looked up again; a missing or group
  // layer is skipped with a warning.
  TPixelLayer* layer = Document.Layer()->GetByID(Key.LayerID);
  if (!layer || layer->Style() == TLayerStyle::Group) {
    Log::Warning("Invalid layer popped");
    return;
  }
  TTesselBitmap* bitmap = LayerBitmap(layer, Key.Content);
  TRect changed;
  {
    // The document, layer and bitmap scopes all close before UpdateRestoreOptions, so the
    // invalidation is reported only after all three updates have ended.
    TUpdateScope documentScope(Document.Data());
    TUpdateScope layerScope(layer);
    TUpdateScope bitmapScope(bitmap);
    if (Item.RestoreMode == TPixelDataItemRestoreMode::Clear) {
      // The extent is read before SetSize empties the bitmap; read afterwards it would be zero.
      changed = TRect{0, 0, bitmap->Width(), bitmap->Height()};
      bitmap->SetSize(0, 0, TTesselColorFormat::None);
    } else {
      // The bitmap is resized only when its width, height or format differs from the record, so a
      // bitmap of the recorded shape is not resized.
      if (bitmap->Width() != Item.Width || bitmap->Height() != Item.Height ||
          bitmap->ColorFormat() != Item.ColorFormat)
        bitmap->SetSize(Item.Width, Item.Height, Item.ColorFormat);
      TTesselTileManager* tiles = bitmap->TileManager();
      const TRect& a = Item.Area;
      // The paint engine's record holds only the tiles it saved, so mapping just its valid tiles
      // leaves every other tile as it is now.
      if (Item.RestoreMode == TPixelDataItemRestoreMode::ValidOnly)
        tiles->MapTiles(Item.Data.Get(), a.Left, a.Top, a.Right, a.Bottom, true);
      else
        tiles->RestoreTiles(Item.Data.Get(), a.Left, a.Top, a.Right, a.Bottom);
      changed = Item.Area;
    }
  }
  // Bitmap coordinates are shifted by the layer's location, truncated toward zero, to give
  // document coordinates. Example: location left 12.7 and top -3.4 move {0, 0, 64, 64} to {12, -3,
  // 76, 61}.
  const auto dx = static_cast<int32_t>(std::trunc(layer->Location().Left));
  const auto dy = static_cast<int32_t>(std::trunc(layer->Location().Top));
  UpdateRestoreOptions(TRect{changed.Left + dx, changed.Top + dy, changed.Right + dx, changed.Bottom + dy},
                       {TRestoreOptionsFlag::Invalidate});
}

}  // namespace velvorin
