/*
 * Records each saved selection's mask by ID, mapping its tiles into a fresh manager, or keeping no
 * tiles for an empty mask. A null selection or a second push for an ID is refused. Restore passes
 * RestoreRecords two callbacks. The first pushes an ID's current mask into the snapshot's record.
 * The second writes a record back, resizing the mask on a shape change and mapping tiles when
 * there are any.
 */
#include "document/history/SelectionsData.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"
#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionsDataData>;

void THistoryItemSelectionsDataData::Push(TSelectionItem* Selection) {
  if (!Selection || FItems.count(Selection->ID())) {
    Log::Warning("Invalid selection pushed");
    return;
  }
  TTesselBitmap* mask = Selection->Mask();
  TSelectionsDataItem item;
  // An empty or tileless mask keeps width and height 0 and format None, so its restore resizes the
  // mask to that and maps nothing.
  if (!mask->Empty() && mask->TileManager()) {
    item.Width = mask->Width();
    item.Height = mask->Height();
    item.ColorFormat = mask->ColorFormat();
    item.Data = THistoryTileManagerRef::Adopt(new TTesselTileManager(item.Width, item.Height, item.ColorFormat));
    item.Data->MapTiles(mask->TileManager(), 0, 0, item.Width, item.Height, false);
  }
  FItems.emplace(Selection->ID(), std::move(item));
}

void THistoryItemSelectionsDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                             TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  TSelections& selections = *document.Selections();
  RestoreRecords<THistoryItemSelectionsDataData>(
      FItems, Snapshot, THistoryItemData::SelectionsData, Direction,
      [&](THistoryItemSelectionsDataData& Other, int32_t Id, const auto& Item) { Other.Push(selections.GetByID(Id)); },
      [&](int32_t Id, const auto& Item) {
        TSelectionItem* selection = selections.GetByID(Id);
        // A selection that no longer exists is skipped with a warning rather than made again here.
        if (!selection) {
          Log::Warning("Invalid selection popped");
          return;
        }
        TTesselBitmap* mask = selection->Mask();
        TUpdateScope documentScope(document.Data());
        TUpdateScope maskScope(mask);
        // The mask is resized only on a mismatch, so a mask of the recorded shape is not resized
        // before the tiles are mapped.
        if (mask->Width() != Item.Width || mask->Height() != Item.Height || mask->ColorFormat() != Item.ColorFormat)
          mask->SetSize(Item.Width, Item.Height, Item.ColorFormat);
        if (Item.Data && mask->TileManager())
          mask->TileManager()->MapTiles(Item.Data.Get(), 0, 0, Item.Width, Item.Height, false);
      });
}

}  // namespace velvorin
