/*
 * Copies the document's guide list and, on restore, writes it over the existing guides by index.
 * Before the first guide change of an undo, PushGuideSnapshot records the newest guides in the
 * snapshot. GuideClear and GuideCreation change the guide count in other passes.
 */
#include "document/history/GuideData.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemGuideDataData>;

std::vector<TTesselGuideItem> CopyGuides(TDocumentData& Document) {
  std::vector<TTesselGuideItem> guides;
  TGridAccess& grid = *Document.Grid();
  // Copies by index, from 0 to GuidesCount - 1.
  for (int32_t i = 0; i < grid.GuidesCount(); ++i) guides.push_back(grid.GetGuide(i));
  return guides;
}

void PushGuideSnapshot(TDocumentData* Document, THistoryItem* Snapshot) {
  // Only the first capture into a snapshot is kept, so later guide kinds of the same undo do not
  // record states they themselves made.
  if (Snapshot && !Snapshot->HasData(THistoryItemData::GuideSnapshot)) GuideSnapshot(*Snapshot).Push(Document);
}

void THistoryItemGuideDataData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  FItems = CopyGuides(*Document);
}

void THistoryItemGuideDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                        TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  PushGuideSnapshot(Document, Snapshot);
  {
    TUpdateScope documentScope(document.Data());
    TGridAccess& grid = *document.Grid();
    // Only indices present in both lists are written. With 5 recorded guides and 4 in the grid,
    // indices 0 to 3 are set and the fifth is dropped. Grid guides beyond the record keep their
    // values.
    const int32_t count = std::min(static_cast<int32_t>(FItems.size()), grid.GuidesCount());
    for (int32_t i = 0; i < count; ++i) grid.SetGuide(i, FItems[size_t(i)]);
  }
  // Guides have no pixel area, so the rect is empty and only the viewport is flagged.
  UpdateRestoreOptions(TRect{}, {TRestoreOptionsFlag::UpdateViewport});
}

}  // namespace velvorin
