/*
 * Copies the whole guide list into the history's snapshot and, on redo, makes the document's
 * guides match it exactly in count and values.
 */
#include "document/history/GuideSnapshot.h"

#include "document/DocumentData.h"
#include "document/history/GuideData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemGuideSnapshotData>;

void THistoryItemGuideSnapshotData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  // Set even when the list is empty. This lets redo clear every guide, unlike GuideData, which
  // captures nothing for an empty list.
  FValid = true;
  FItems = CopyGuides(*Document);
}

void THistoryItemGuideSnapshotData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                            TRestoreDirection Direction) {
  // Runs only on redo.
  if (!FValid || Direction != TRestoreDirection::Forward) return;
  TDocumentData& document = AsDocumentData(Document);
  {
    TUpdateScope documentScope(document.Data());
    TGridAccess& grid = *document.Grid();
    // The list is rebuilt only when the count differs. With equal counts, say 3 and 3, only the
    // SetGuide loop below runs.
    if (grid.GuidesCount() != static_cast<int32_t>(FItems.size())) {
      grid.ClearGuides();
      for (const TTesselGuideItem& guide : FItems) grid.AddGuide(guide.Position, guide.Orientation);
    }
    for (size_t i = 0; i < FItems.size(); ++i) grid.SetGuide(static_cast<int32_t>(i), FItems[i]);
  }
  UpdateRestoreOptions(TRect{}, {TRestoreOptionsFlag::UpdateViewport});
}

}  // namespace velvorin
