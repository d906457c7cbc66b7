/*
 * Gives the tool base its shared behaviour over three services held from construction. Messages go
 * out through the messenger with the tool as sender and its Name(), document lookups go through
 * BaseHelper, and the cursor choice reads the ToolCursor preference.
 */
#include "tools/BaseTool.h"

#include "services/Preferences.h"
#include "tools/BaseHelper.h"

namespace velvorin {

TBaseTool::TBaseTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IPreferences> Preferences)
    : FDocuments(std::move(Documents)), FMessenger(std::move(Messenger)), FPreferences(std::move(Preferences)) {}

void TBaseTool::Reset() { FMessenger->Send<TToolsResetMessage>(this, Name()); }

// Only NotEnoughMemory and SizeUnsupported map to an error; any other result returns false and
// sends nothing.
bool TBaseTool::ShowError(TToolResult Result) {
  TToolError error = TToolError::None;
  if (Result == TToolResult::NotEnoughMemory) error = TToolError::NotEnoughMemory;
  if (Result == TToolResult::SizeUnsupported) error = TToolError::SizeUnsupported;
  if (error == TToolError::None) return false;
  FMessenger->Send<TToolsShowErrorMessage>(this, Name(), error);
  return true;
}

void TBaseTool::ShowPopupMenu(const TToolMouseEventData& Data) {
  ShowPopupMenuWhen(Data, [this](TMouseButton Button) { return Button == TMouseButton::mbRight && !FToolInUse; });
}

void TBaseTool::ShowPopupMenuWhen(const TToolMouseEventData& Data, const std::function<bool(TMouseButton)>& Predicate) {
  // The flag is consumed before the predicate runs, so an armed flag opens at most one menu, and a
  // failed predicate disarms it too.
  if (!FToolPopupMenu) return;
  FToolPopupMenu = false;
  if (Predicate(Data.Button)) FMessenger->Send<TToolsShowPopupMessage>(this, Name());
}

void TBaseTool::SetDocumentMarchingAntsEnabled(int32_t DocumentID, bool Enabled) {
  SetMarchingAntsEnabled(GetDocument(*FDocuments, DocumentID).get(), Enabled);
}

void TBaseTool::SetMarchingAntsEnabled(IDocument* Document, bool Enabled) {
  if (Document) Document->Select(Enabled ? TDocumentSelectOption::Enable : TDocumentSelectOption::Disable);
}

bool TBaseTool::GetDefaultCursor() {
  return TValueHelper::AsEnum(FPreferences->GetValue(TPreferencesEntry::ToolCursor), TToolCursor::Default) ==
         TToolCursor::Default;
}

}  // namespace velvorin
