/*
 * Captures the document grid's perspective settings (three visibility flags, two points, spacing
 * and two line colours) into plain fields and writes them back on restore. Push clears first and
 * sets FValid only after every value is read, so a null document leaves an object that reports no
 * data and whose Restore does nothing. Restore first has the snapshot record the current settings,
 * then sets all eight values inside one document update scope and asks for a viewport update.
 */
#include "document/history/PersGridProperties.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemPersGridPropertiesData>;

void THistoryItemPersGridPropertiesData::Clear() {
  FValid = FVisible = FHVisible = FVVisible = false;
  FPoint1 = FPoint2 = TPoint{};
  FSpacing = 0;
  FHColor = FVColor = TColorRGB8{};
}

void THistoryItemPersGridPropertiesData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  const TGridAccess& grid = *Document->Grid();
  FVisible = grid.PerspectiveVisible();
  FHVisible = grid.PerspectiveHVisible();
  FVVisible = grid.PerspectiveVVisible();
  FPoint1 = grid.PerspectivePoint1();
  FPoint2 = grid.PerspectivePoint2();
  FSpacing = grid.PerspectiveSpacing();
  FHColor = grid.PerspectiveHColor();
  FVColor = grid.PerspectiveVColor();
  FValid = true;
}

void THistoryItemPersGridPropertiesData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                 TRestoreDirection Direction) {
  if (!FValid) return;
  TDocumentData& document = AsDocumentData(Document);
  // Only the first restore through a snapshot fills it, so the snapshot holds the settings as they
  // stood before any of these restores changed them.
  if (Snapshot && !Snapshot->HasData(THistoryItemData::PersGridProperties))
    PersGridProperties(*Snapshot).Push(Document);
  {
    TUpdateScope documentScope(document.Data());
    TGridAccess& grid = *document.Grid();
    grid.SetPerspectiveVisible(FVisible);
    grid.SetPerspectiveHVisible(FHVisible);
    grid.SetPerspectiveVVisible(FVVisible);
    grid.SetPerspectivePoint1(FPoint1);
    grid.SetPerspectivePoint2(FPoint2);
    grid.SetPerspectiveSpacing(FSpacing);
    grid.SetPerspectiveHColor(FHColor);
    grid.SetPerspectiveVColor(FVColor);
  }
  UpdateRestoreOptions(TRect{}, {TRestoreOptionsFlag::UpdateViewport});
}

}  // namespace velvorin
