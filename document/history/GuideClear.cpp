/*
 * Undoes a step that removed every guide by making FCount vertical placeholder guides at position
 * 0. The GuideData of the same step then overwrites them, because it runs in a later pass. Only
 * undo does anything here.
 */
#include "document/history/GuideClear.h"

#include "document/DocumentData.h"
#include "document/history/GuideData.h"
#include "document/history/ItemHelper.h"

namespace velvorin {

void THistoryItemGuideClearData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                         TRestoreDirection Direction) {
  if (!FValid || Direction != TRestoreDirection::Back) return;
  TDocumentData& document = AsDocumentData(Document);
  // The guides as they are before this undo go into the snapshot, for redo.
  PushGuideSnapshot(Document, Snapshot);
  {
    TUpdateScope documentScope(document.Data());
    TGridAccess& grid = *document.Grid();
    grid.ClearGuides();
    for (int32_t i = 0; i < FCount; ++i) grid.AddGuide(0, TTesselGuideOrientation::Vertical);
  }
  UpdateRestoreOptions(TRect{}, {TRestoreOptionsFlag::UpdateViewport});
}

}  // namespace velvorin
