/*
 * Captures the document's width, height, DPI and colour mode, and on restore adjusts the document
 * back to all four in one call. Restore acts only on a valid capture and only for directions
 * listed in FPopDirections.
 */
#include "document/history/DocumentSnapshot.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"

namespace velvorin {

void THistoryItemDocumentSnapshotData::Clear() {
  FWidth = FHeight = FDpi = -1;
  FMode = TTesselColorMode::None;
  FValid = false;
}

void THistoryItemDocumentSnapshotData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) return;
  TTesselDocument* data = Document->Data();
  FWidth = data->Width();
  FHeight = data->Height();
  FDpi = data->DPI();
  FMode = data->ColorMode();
  FValid = true;
}

void THistoryItemDocumentSnapshotData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                               TRestoreDirection Direction) {
  if (!FValid || !FPopDirections.Contains(Direction)) return;
  TTesselDocument* data = AsDocumentData(Document).Data();
  TRestoreOptionsFlags flags;
  // Resize and invalidate flags are set only when the size differs; a change of DPI or mode alone
  // reports the whole rectangle with no flags.
  if (data->Width() != FWidth || data->Height() != FHeight)
    flags = {TRestoreOptionsFlag::Invalidate, TRestoreOptionsFlag::Resize};
  {
    TUpdateScope documentScope(data);
    data->Adjust(FWidth, FHeight, FDpi, FMode);
  }
  UpdateRestoreOptions(TRect{0, 0, data->Width(), data->Height()}, flags);
}

}  // namespace velvorin
