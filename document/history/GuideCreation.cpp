/*
 * Captures the document's guide count for the creation and clear kinds, and undoes a guide
 * creation by deleting the last guide. Undo and redo both capture the current guides into the
 * snapshot first.
 */
#include "document/history/GuideCreation.h"

#include "document/DocumentData.h"
#include "document/history/GuideData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemGuideCreationData>;

void THistoryItemGuideCountData::Push(TDocumentData* Document) {
  // Clearing first means that a null document leaves the kind empty, so GetHasData reports false.
  Clear();
  if (!Document) {
    TLog<THistoryItemGuideCountData>::Warning("Invalid document pushed");
    return;
  }
  FCount = Document->Grid()->GuidesCount();
  FValid = true;
}

void THistoryItemGuideCreationData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                            TRestoreDirection Direction) {
  // Only undo acts. Redo leaves it to the snapshot kinds.
  if (!FValid || Direction != TRestoreDirection::Back) return;
  TDocumentData& document = AsDocumentData(Document);
  // The guides are captured before the deletion below changes them.
  PushGuideSnapshot(Document, Snapshot);
  TGridAccess& grid = *document.Grid();
  // The guide may be gone already (another change removed it); undo must go on.
  if (grid.GuidesCount() == 0) {
    Log::Warning("No guide left to remove");
    return;
  }
  {
    TUpdateScope documentScope(document.Data());
    // With three guides, this deletes index 2.
    grid.DeleteGuide(grid.GuidesCount() - 1);
  }
  UpdateRestoreOptions(TRect{}, {TRestoreOptionsFlag::UpdateViewport});
}

}  // namespace velvorin
