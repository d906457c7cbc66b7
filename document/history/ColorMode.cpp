/*
 * Records the document's colour mode and, on restore, converts the document back to it while
 * keeping its width, height and DPI.
 */
#include "document/history/ColorMode.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"

namespace velvorin {

void THistoryItemColorModeData::Push(TDocumentData* Document) {
  FColorMode = Document ? Document->Data()->ColorMode() : TTesselColorMode::None;
}

void THistoryItemColorModeData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                        TRestoreDirection Direction) {
  if (!GetHasData()) return;
  TTesselDocument* data = AsDocumentData(Document).Data();
  // The current mode is captured into a snapshot that lacks one, yet the restore still goes on to
  // apply the stored mode.
  if (Snapshot && !Snapshot->HasData(THistoryItemData::ColorMode)) ColorMode(*Snapshot).Push(Document);
  if (data->ColorMode() == FColorMode) return;
  data->Adjust(data->Width(), data->Height(), data->DPI(), FColorMode);
  UpdateRestoreOptions(TRect{0, 0, data->Width(), data->Height()}, {TRestoreOptionsFlag::Invalidate});
}

}  // namespace velvorin
