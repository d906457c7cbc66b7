/*
 * Pans the view while a pan button is held: the left button always, the middle one only when the
 * UseThirdMouseButton preference is on. FToolInUse spans a press and release of a pan button;
 * while it is set, presses are ignored, CenterDocument does nothing and marching ants stay paused.
 * Each move scrolls the document by the difference between the previous and current viewport
 * positions, then repaints the whole document. A right press only arms FToolPopupMenu, and MouseUp
 * hands the release to ShowPopupMenu.
 */
#include "tools/hand/HandTool.h"

#include "services/Preferences.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"

namespace velvorin {

THandTool::THandTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IPreferences> Preferences)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)) {}

bool THandTool::IsPanButton(TMouseButton Button) {
  if (Button == TMouseButton::mbLeft) return true;
  if (Button != TMouseButton::mbMiddle) return false;
  // A missing or unreadable preference counts as off, so by default the middle button does not
  // pan.
  return TValueHelper::AsBooleanDef(FPreferences->GetValue(TPreferencesEntry::UseThirdMouseButton), false);
}

void THandTool::CenterDocument() {
  const std::shared_ptr<IDocument> document = FDocuments->GetActive();
  if (!document || FToolInUse) return;
  document->Center();
  FDocuments->Update(document->ID());
  document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
}

void THandTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // This is cleared on every press, even one rejected during a drag, so a right press in the
  // middle of a pan leaves no menu pending.
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (IsPanButton(Data.Button)) {
    FLastMousePos = Data.ViewportPos;
    FToolInUse = true;
    SetDocumentMarchingAntsEnabled(DocumentID, false);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void THandTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FToolInUse) return;
  if (const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID)) {
    // The offset is last minus current, so moving the pointer 10 pixels right scrolls by -10 and
    // the content follows the pointer.
    document->Scroll(FLastMousePos.X - Data.ViewportPos.X, FLastMousePos.Y - Data.ViewportPos.Y,
                     TDocumentScrollOption::ToPosition);
    document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  }
  // This is stored even when the document lookup fails, so the next move's offset is measured from
  // here.
  FLastMousePos = Data.ViewportPos;
}

void THandTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && FToolInUse && IsPanButton(Data.Button)) {
    FToolInUse = false;
    SetDocumentMarchingAntsEnabled(DocumentID, true);
  }
  // This runs on every release, whatever the document or button.
  ShowPopupMenu(Data);
}

void RegisterHandToolTypes() { TTypesRegistry::Add<ITool, THandTool>("THandTool").AsSingleton(); }

}  // namespace velvorin
