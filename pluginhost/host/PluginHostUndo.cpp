/*
 * Builds the history step of one filter call. BeginAdd creates an item seeded with the document's
 * active layer, but only when the session options ask for an undo. Blocks fill that item through
 * GetItem. BeginEnd then either commits the item to the document's history or rolls it back, and
 * resets in both cases. Commit adds a step only when some block reported a change through Changed.
 * Rollback puts back text layer data, and pixel data for full-preview plug-ins.
 */
#include "pluginhost/host/PluginHostUndo.h"

#include "document/DocumentData.h"
#include "document/history/ActiveLayer.h"
#include "document/history/History.h"
#include "document/history/Item.h"
#include "platform/Container.h"
#include "pluginhost/core/PluginInterface.h"

namespace velvorin {

TPluginHostUndo::TPluginHostUndo(std::shared_ptr<IPluginHostSession> Session) : FSession(std::move(Session)) {}

TPluginHostUndo::~TPluginHostUndo() = default;

void TPluginHostUndo::Reset() {
  FItem.reset();
  FDocumentData = nullptr;
}

void TPluginHostUndo::BeginAdd(TDocumentData* DocumentData) {
  Reset();
  // Reset runs first, so an unfinished item from an earlier call is dropped even when this call
  // creates none. A null document or a missing CreateUndo option leaves GetItem returning null.
  if (DocumentData == nullptr || !FSession->GetOptions().Contains(TPluginHostApplyOption::CreateUndo)) return;
  FDocumentData = DocumentData;
  FItem = std::make_unique<THistoryItem>();
  FItem->Data<THistoryItemActiveLayerData>(THistoryItemData::ActiveLayer).Push(DocumentData);
}

void TPluginHostUndo::BeginEnd(bool Commit) {
  if (FSession->GetOptions().Contains(TPluginHostApplyOption::CreateUndo) && FItem) {
    if (Commit)
      this->Commit();
    else
      Rollback();
  }
  Reset();
}

void TPluginHostUndo::Changed() { FSession->AddDetail(TPluginHostApplyDetail::UndoChanged); }

void TPluginHostUndo::Commit() {
  // UndoChanged is set only through Changed, so a call whose blocks changed nothing leaves the
  // history untouched.
  if (!FSession->GetDetails().Contains(TPluginHostApplyDetail::UndoChanged) || FDocumentData == nullptr) return;
  // The history takes the step; the add ends when the guard goes.
  THistoryAdd add = FDocumentData->History()->BeginAdd(FSession->GetCaption(), THistoryEntryKind::Default, FItem);
}

void TPluginHostUndo::Rollback() {
  if (FDocumentData == nullptr) return;
  // Layer properties and text layer data are restored only when the call was set up to convert a
  // text layer, and each only if a block stored it in the item.
  if (FSession->GetOptions().Contains(TPluginHostApplyOption::ConvertTextLayer)) {
    for (THistoryItemData kind : {THistoryItemData::LayerProperties, THistoryItemData::TextLayerData})
      if (FItem->HasData(kind)) FItem->GetData(kind).Restore(FDocumentData, nullptr, TRestoreDirection::Back);
  }
  // Pixels are put back only for plug-ins registered with FullPreview. DocumentReset is then
  // recorded in the session details.
  if (IsFullPreview() && FItem->HasData(THistoryItemData::PixelLayerData)) {
    FItem->GetData(THistoryItemData::PixelLayerData).Restore(FDocumentData, nullptr, TRestoreDirection::Back);
    FSession->AddDetail(TPluginHostApplyDetail::DocumentReset);
  }
}

bool TPluginHostUndo::IsFullPreview() {
  TPluginInterface* pluginInterface = FSession->GetInterface();
  // Without an interface, as after Release, or without a registry entry for the name, the call
  // counts as not full preview.
  if (pluginInterface == nullptr) return false;
  const TPluginRegistryItem* item = pluginInterface->Registry().Get(FSession->GetName());
  return item != nullptr && item->Properties.Contains(TPluginProperty::FullPreview);
}

}  // namespace velvorin
