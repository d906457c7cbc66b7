/*
 * Records the active selection's mask tiles and location, whichever of the two the contents ask
 * for, and writes them back on restore. Without a present selection Push leaves the object empty;
 * otherwise the mask is captured by mapping its tiles into a fresh manager of the same size.
 * Restore has the snapshot record the current selection once. Then, in FPopDirections only, it
 * resizes the mask if its shape differs, maps the tiles back, signals the mask change, sets the
 * location and reports the outline area.
 */
#include "document/history/SelectionData.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"
#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"

namespace velvorin {

using Log = TLog<THistoryItemSelectionDataData>;

// Example: a location that rounds to {10, 20, 50, 60} gives {9, 19, 51, 61}.
TRect SelectionOutlineArea(TDocumentData& Document) {
  const TRect r = RoundRect(Document.Selection()->Location());
  return TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
}

void THistoryItemSelectionDataData::Clear() {
  FData.Reset();
  FLocation = TFloatRect{};
  FValid = false;
  FContents = {};
}

void THistoryItemSelectionDataData::Push(TDocumentData* Document, THistoryItemSelectionDataContents Contents) {
  Clear();
  if (!Document || !Document->Selection()->IsPresent()) {
    Log::Warning("Invalid document pushed");
    return;
  }
  if (Contents.Contains(THistoryItemSelectionDataContent::Mask)) {
    TTesselBitmap* mask = Document->Selection()->Mask();
    FData = THistoryTileManagerRef::Adopt(new TTesselTileManager(mask->Width(), mask->Height(), mask->ColorFormat()));
    FData->MapTiles(mask->TileManager(), 0, 0, mask->Width(), mask->Height(), false);
  }
  if (Contents.Contains(THistoryItemSelectionDataContent::Location)) FLocation = Document->Selection()->Location();
  FValid = true;
  FContents = Contents;
}

void THistoryItemSelectionDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                            TRestoreDirection Direction) {
  if (!FValid) return;
  TDocumentData& document = AsDocumentData(Document);
  if (Snapshot && !Snapshot->HasData(THistoryItemData::SelectionData)) SelectionData(*Snapshot).Push(Document);
  // In other directions the snapshot is filled but the selection is left unchanged.
  if (!FPopDirections.Contains(Direction)) return;
  TTesselSelection* selection = document.Data()->Selection();
  {
    TUpdateScope selectionScope(selection);
    if (FContents.Contains(THistoryItemSelectionDataContent::Mask) && FData) {
      TTesselBitmap* mask = selection->Mask();
      if (mask->Width() != FData->Width() || mask->Height() != FData->Height() ||
          mask->ColorFormat() != FData->ColorFormat())
        mask->SetSize(FData->Width(), FData->Height(), FData->ColorFormat());
      if (mask->TileManager()) mask->TileManager()->MapTiles(FData.Get(), 0, 0, FData->Width(), FData->Height(), false);
      selection->MaskChanged();
    }
    if (FContents.Contains(THistoryItemSelectionDataContent::Location)) selection->SetLocation(FLocation);
  }
  // This is read after the update scope has closed, so the area comes from the restored location.
  UpdateRestoreOptions(SelectionOutlineArea(document), {});
}

}  // namespace velvorin
