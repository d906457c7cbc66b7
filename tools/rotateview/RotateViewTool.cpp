/*
 * Turns the view of a document about its centre, by dragging with the left button or by setting an
 * angle directly, without touching its pixels. MouseDown fixes the centre and the pointer's
 * starting angle, each MouseMove rotates by the change since the last angle, and MouseUp ends the
 * drag; FToolInUse ties the three together and makes RotateTo ignore requests during a drag.
 * Angles go to the document, which is then updated and repainted, a quick-info popup shows the
 * angle through GetText, and SendAngle announces the angle of a given view.
 */
#include "tools/rotateview/RotateViewTool.h"

#include <cmath>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"

namespace velvorin {

TRotateViewTool::TRotateViewTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                                 std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
                                 std::shared_ptr<ILocalization> Localization)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)) {}

void TRotateViewTool::Initialize() {
  // Clears any drag state left from earlier use.
  FCenter = {};
  FLastAngle = 0;
}

std::shared_ptr<IQuickInfoContent> TRotateViewTool::Content() {
  // The text is produced each time the popup asks for it, so it follows the angle during a drag.
  return MakeQuickInfoText([this] { return GetText(); });
}

std::string TRotateViewTool::GetText() {
  const std::shared_ptr<IDocument> document = FDocuments->GetActive();
  // Placeholder while no document is active.
  if (!document) return "---";
  return Format(FLocalization->TranslateText("Angle: %d %s").c_str(), document->GetAngle(),
                FLocalization->TranslateText("\xC2\xB0"));
}

void TRotateViewTool::Activated() { SendAngle(GetActiveDocumentID(*FDocuments)); }

void TRotateViewTool::SendAngle(int32_t DocumentID) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  // An unknown or invalid document is announced as 0.
  FMessenger->Send<TRotateViewToolAngleChangedMessage>(this, document ? document->GetAngle() : 0);
}

void TRotateViewTool::SetDocumentAngle(int32_t DocumentID, int32_t Angle) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  // An unchanged angle skips the update and repaint; the tests show that a repeated RotateTo(45)
  // updates the view once.
  if (!document || document->GetAngle() == Angle) return;
  document->SetAngle(Angle);
  // The documents list hears of the change first, then the whole view is repainted.
  FDocuments->Update(DocumentID);
  document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
}

void TRotateViewTool::RotateBy(int32_t DocumentID, int32_t Delta) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  if (!document || Delta == 0) return;
  // The step is added to the view's current angle, not to the angle at the start of the drag.
  SetDocumentAngle(DocumentID, document->GetAngle() + Delta);
}

void TRotateViewTool::RotateTo(int32_t Value) {
  const std::shared_ptr<IDocument> document = FDocuments->GetActive();
  // Requests that arrive during a drag are ignored, so they cannot fight the pointer.
  if (!document || FToolInUse) return;
  SetDocumentAngle(document->ID(), Value);
  // The popup is shown even when the angle did not change.
  FQuickInfo->Show(TQuickInfoStyle::AutoHide, Content());
}

TPoint TRotateViewTool::GetDocumentCenter(int32_t DocumentID) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // Without a document or its data the centre is the origin.
  if (!data) return {};
  // Integer halves of the document size, e.g. 200 by 100 gives (100, 50), mapped into viewport
  // coordinates.
  return document->Convert(TPoint{data->Width() / 2, data->Height() / 2}, TDocumentConvertOption::DocumentToViewport);
}

int32_t TRotateViewTool::GetPointerAngle(const TToolMouseEventData& Data) {
  float angle = 0;
  // When CalcAngle yields no angle for this offset, the previous angle is kept so the view does
  // not jump.
  if (!CalcAngle(TPoint{Data.ViewportPos.X - FCenter.X, Data.ViewportPos.Y - FCenter.Y}, angle)) return FLastAngle;
  // Rounded to whole degrees.
  return static_cast<int32_t>(std::nearbyint(angle));
}

void TRotateViewTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Cleared on every press; only a right press sets it again.
  FToolPopupMenu = false;
  // A second press during a drag is ignored.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbLeft) {
    FToolInUse = true;
    // The marching ants pause for the drag and resume in MouseUp.
    SetDocumentMarchingAntsEnabled(DocumentID, false);
    FCenter = GetDocumentCenter(DocumentID);
    // Zeroed first so that a starting point with no angle falls back to 0 instead of a value from
    // an earlier drag.
    FLastAngle = 0;
    FLastAngle = GetPointerAngle(Data);
    FQuickInfo->Show(TQuickInfoStyle::StayOnTop, Content());
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TRotateViewTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FToolInUse) return;
  const int32_t angle = GetPointerAngle(Data);
  if (angle != FLastAngle) {
    // Steps accumulate, so a pointer going round from about 1 to 359 and back to 1 adds steps
    // summing to zero, the last being -358, and the view returns to its start.
    RotateBy(DocumentID, angle - FLastAngle);
    FQuickInfo->Update();
  }
  FLastAngle = angle;
}

void TRotateViewTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only a left release that ends an active drag on a valid document closes it.
  if (DocumentID != InvalidDocumentID && Data.Button == TMouseButton::mbLeft && FToolInUse) {
    FQuickInfo->Hide();
    FToolInUse = false;
    SetDocumentMarchingAntsEnabled(DocumentID, true);
  }
  // Runs on every release, including right releases and releases outside a drag.
  ShowPopupMenu(Data);
}

void RegisterRotateViewToolTypes() {
  TTypesRegistry::Add<ITool, TRotateViewTool>("TRotateViewTool").AsSingleton();
}

}  // namespace velvorin
