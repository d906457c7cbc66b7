/*
 * Collects in one Update call the facts the main menu's commands are enabled by: whether the main
 * menu is blocked, the active document with its impasto, protection and selection, and the kind
 * and state of its active layer. Update fills the document facts first and then calls UpdateLayer,
 * which reads FHasDocument and FDocumentData, so that order must stay. The getters only return
 * those stored values. TextRasterized instead reads the active document afresh on every call and
 * may ask the user.
 */
#include "ui/mainwindow/menus/MenuCommandStatus.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/SelectionAccess.h"
#include "files/events/Events.h"
#include "services/Hash.h"

namespace velvorin {

uint32_t MainFormTranslateSource() { return SuperFastHash(std::u16string_view(u"MainForm")); }

TMenuCommandStatus::TMenuCommandStatus(std::shared_ptr<IDocuments> Documents,
                                       std::shared_ptr<IUserInteraction> UserInteraction,
                                       std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization)
    : FTranslateSource(MainFormTranslateSource()),
      FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FDialogs(std::move(Dialogs)),
      FLocalization(std::move(Localization)) {}

void TMenuCommandStatus::Update() {
  const std::shared_ptr<IDocument> active = FDocuments->GetActive();
  FIsUnlocked = !FUserInteraction->IsBlocked(TInteraction::MainMenu);
  FDocumentData = active ? active->Data() : nullptr;
  FHasDocument = FDocumentData != nullptr;
  FHasImpasto = FHasDocument && FDocumentData->Data()->HasImpasto();
  // A document without an events object counts as not protected.
  FIsProtected = FHasDocument && FDocumentData->Events() && FDocumentData->Events()->Protection().Enabled();
  FHasSelection = FHasDocument && FDocumentData->Selection()->IsPresent();
  UpdateLayer();
}

void TMenuCommandStatus::UpdateLayer() {
  FLayer = FHasDocument ? FDocumentData->Layer()->Active() : nullptr;
  FHasLayer = FLayer != nullptr;
  FHasLayerBackground = FHasLayer && FDocumentData->Layer()->HasBackground();
  FIsLayerBackground = FHasLayer && FLayer->IsBackground();
  FIsLayerPixel = FHasLayer && FLayer->Style() == TLayerStyle::Pixel;
  FIsLayerGroup = FHasLayer && FLayer->Style() == TLayerStyle::Group;
  FIsLayerText = FHasLayer && FLayer->Style() == TLayerStyle::Text;
  FIsLayerVisible = FHasLayer && FLayer->Visible();
  // Unlike the other layer flags this one is true when there is no layer, so a missing layer is
  // treated as empty.
  FIsLayerEmpty = !FHasLayer || FLayer->Pixel()->Empty();
  FIsLayerImpasto = FHasLayer && FLayer->HasImpasto();
  FIsLayerGrouped = FHasLayer && FLayer->Options().Contains(TLayerOption::Grouped);
  // The downcasts rely on the style checks above; any other style leaves both typed pointers null.
  FGroupLayer = FIsLayerGroup ? static_cast<TGroupLayer*>(FLayer) : nullptr;
  FTextLayer = FIsLayerText ? static_cast<TTextLayer*>(FLayer) : nullptr;
}

bool TMenuCommandStatus::TextRasterized() {
  const std::shared_ptr<IDocument> active = FDocuments->GetActive();
  TDocumentData* data = active ? active->Data() : nullptr;
  // No document or no text layer means nothing to rasterize, so the answer is true without asking;
  // otherwise only a Yes in the dialog gives true.
  if (!data || data->Layer()->Count(TLayerCountType::TextLayer) < 1) return true;
  const std::string text = FLocalization->Translate(
      "All text layers must be rasterized before proceeding. The text will no longer be editable. Rasterize all text?",
      FTranslateSource);
  return FDialogs->MessageBox(text, TQDLMsgDlgType::Warning,
                              TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

}  // namespace velvorin
