#include "pluginhost/host/PluginHostSelection.h"

#include "document/DocumentData.h"
#include "platform/Container.h"

namespace velvorin {

TPluginHostSelection::TPluginHostSelection(std::shared_ptr<IPluginHostSession> Session,
                                           std::shared_ptr<IPluginHostUndo> Undo)
    : FSession(std::move(Session)), FUndo(std::move(Undo)) {}

void TPluginHostSelection::Apply(TDocumentData* DocumentData, bool Apply) {
  if (DocumentData == nullptr || !Apply) return;
  const TPluginHostApplyDetails details = FSession->GetDetails();
  const bool hasSelection = DocumentData->Selection()->IsPresent();
  if (details.Contains(TPluginHostApplyDetail::SelectionChanged) && hasSelection) TrimSelection(DocumentData);
  if (!FSession->GetOptions().Contains(TPluginHostApplyOption::ApplySelection)) return;
  if (details.Contains(TPluginHostApplyDetail::DocumentResized)) return;
  if (details.Contains(TPluginHostApplyDetail::SelectionApplied) || !DocumentData->Selection()->IsPresent()) return;
  if (FUndo->GetItem() != nullptr && RestoreOutside(DocumentData))
    FSession->AddDetail(TPluginHostApplyDetail::SelectionApplied);
}

void TPluginHostSelection::TrimSelection(TDocumentData* DocumentData) {
  DocumentData->Data()->Selection()->TrimMask();
}

bool TPluginHostSelection::RestoreOutside(TDocumentData*) {
  // The masked merge of the stored pre-call pixels needs the layer iterator of the
  // document blocks; until those exist the filter result stands everywhere.
  return false;
}

}  // namespace velvorin
