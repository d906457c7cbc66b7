/*
 * Saves the impasto layer's visibility and five light values, and writes them back in either
 * direction. Before overwriting, it captures the current values into the snapshot if the snapshot
 * holds none. The light tables are recomputed only when one of the five light values differs from
 * the document's. The whole document area is then invalidated.
 */
#include "document/history/ImpastoProperties.h"

#include "document/DocumentData.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"
#include "tessel/Impasto.h"

namespace velvorin {

using Log = TLog<THistoryItemImpastoPropertiesData>;

void THistoryItemImpastoPropertiesData::Clear() {
  FValid = FVisible = false;
  // Zero values are never used while FValid is false, because Restore returns early.
  FLightPosX = FLightPosY = FDiffuse = FSpecular = FHighlight = 0;
}

void THistoryItemImpastoPropertiesData::Push(TDocumentData* Document) {
  Clear();
  if (!Document) {
    Log::Warning("Invalid document pushed");
    return;
  }
  const TTesselImpasto& impasto = *Document->Data()->Impasto();
  FVisible = impasto.Visible();
  FLightPosX = impasto.LightPositionX();
  FLightPosY = impasto.LightPositionY();
  FDiffuse = impasto.Diffuse();
  FSpecular = impasto.Specular();
  FHighlight = impasto.Highlight();
  // Set only after a successful capture, so a null document leaves the kind empty.
  FValid = true;
}

void THistoryItemImpastoPropertiesData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                                TRestoreDirection Direction) {
  if (!FValid) return;
  TTesselDocument* data = AsDocumentData(Document).Data();
  // Runs before the setters, so the snapshot holds the values as they were before this restore.
  if (Snapshot && !Snapshot->HasData(THistoryItemData::ImpastoProperties))
    ImpastoProperties(*Snapshot).Push(Document);
  // The comparison that follows must be made before the setters, because afterwards the values are
  // equal. Visibility is not part of it.
  TTesselImpasto& impasto = *data->Impasto();
  // Rebuilding the light tables takes a noticeable moment: only a changed light asks for it.
  const bool lightChanged = impasto.LightPositionX() != FLightPosX || impasto.LightPositionY() != FLightPosY ||
                            impasto.Diffuse() != FDiffuse || impasto.Specular() != FSpecular ||
                            impasto.Highlight() != FHighlight;
  {
    TUpdateScope impastoScope(&impasto);
    impasto.SetVisible(FVisible);
    impasto.SetLightPositionX(FLightPosX);
    impasto.SetLightPositionY(FLightPosY);
    impasto.SetDiffuse(FDiffuse);
    impasto.SetSpecular(FSpecular);
    impasto.SetHighlight(FHighlight);
  }
  // Calculate runs after the scope has closed, once all five values are set.
  if (lightChanged) impasto.Calculate();
  // Invalidates the whole document. A document of 800 by 600 gives the rect 0, 0, 800, 600.
  UpdateRestoreOptions(TRect{0, 0, data->Width(), data->Height()}, {TRestoreOptionsFlag::Invalidate});
}

}  // namespace velvorin
