#include "ui/dialogs/DialogMenuCommands.h"

#include "commands/LayerContentCommands.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/Selections.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

bool Unlocked(const C& X) { return X.Status().IsUnlocked(); }
bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }
bool UnlockedWithSelection(const C& X) { return X.Status().IsUnlocked() && X.Status().HasSelection(); }

// A row whose item shows once its dialog exists and runs the command through it.
#define VELVORIN_DIALOG_ROW(ClassName, Enabled, Command, Dialog)                  \
  {ClassName, [](const C& X) { return X.HasDialog(Dialog); }, Enabled,           \
   [](const C& X) { X.RunDialog(Command, Dialog); }}

bool CanDelete(const C& X) {
  auto& s = X.Status();
  return s.IsUnlocked() && s.HasSelection() && s.HasLayer() && s.IsLayerPixel() && !s.Layer()->IsTransparencyLocked();
}

// The background is filled through the fill dialog; any other layer is cleared.
void Delete(const C& X) {
  if (X.Status().IsLayerBackground())
    X.RunDialog(N::FillLayer, "TFillLayerForm");
  else
    X.Run(N::ClearLayerContent, std::make_unique<TClearLayerContentCommandParameter>(X.ActiveLayerIndex()));
}

const TMenuCommandRow Rows[] = {
    VELVORIN_DIALOG_ROW("TDuplicateDocumentCommand",
                        [](const C& X) { return UnlockedWithDocument(X) && !X.Status().IsProtected(); },
                        N::DuplicateDocument, "TDuplicateDocumentForm"),
    VELVORIN_DIALOG_ROW("TCanvasSizeCommand", UnlockedWithDocument, N::ResizeDocument, "TResizeDocumentForm"),
    VELVORIN_DIALOG_ROW("TDocumentSizeCommand", UnlockedWithDocument, N::ScaleDocument, "TScaleDocumentForm"),
    {"TRotateDocumentFreeCommand", [](const C& X) { return X.HasDialog("TRotateDocumentForm"); },
     UnlockedWithDocument,
     [](const C& X) {
       if (X.Status().TextRasterized()) X.RunDialog(N::FreeRotateDocument, "TRotateDocumentForm");
     }},
    VELVORIN_DIALOG_ROW("TDeskewCommand", UnlockedWithDocument, N::DeskewDocument, "TDeskewDocumentForm"),
    VELVORIN_DIALOG_ROW("TImpastoPropertiesCommand", UnlockedWithDocument, N::SetImpastoProperties,
                        "TImpastoPropertiesForm"),
    VELVORIN_DIALOG_ROW("TNewGuideCommand", UnlockedWithDocument, N::AddGuide, "TAddGuideForm"),
    VELVORIN_DIALOG_ROW("TSeamCarveLayerCommand",
                        [](const C& X) {
                          auto& s = X.Status();
                          return s.IsUnlocked() && s.IsLayerPixel() && !s.IsLayerBackground() && s.IsLayerVisible();
                        },
                        N::SeamCarveLayer, "TSeamCarveLayerForm"),
    {"TDeleteCommand", [](const C& X) { return X.HasDialog("TFillLayerForm"); }, CanDelete, Delete},
    VELVORIN_DIALOG_ROW("TSendFeedbackCommand", Unlocked, N::SendFeedback, "TSendFeedbackForm"),
    VELVORIN_DIALOG_ROW("TSelectFeatherCommand", UnlockedWithSelection, N::FeatherSelection, "TFeatherSelectionForm"),
    VELVORIN_DIALOG_ROW("TSelectModifyCommand", UnlockedWithSelection, N::ModifySelection, "TModifySelectionForm"),
    VELVORIN_DIALOG_ROW("TLoadSelectionCommand",
                        [](const C& X) {
                          return UnlockedWithDocument(X) && X.Status().DocumentData()->Selections()->Count() > 0;
                        },
                        N::LoadSelection, "TLoadSelectionForm"),
    VELVORIN_DIALOG_ROW("TSaveSelectionCommand", UnlockedWithSelection, N::SaveSelection, "TSaveSelectionForm"),
};

#undef VELVORIN_DIALOG_ROW

}  // namespace

std::span<const TMenuCommandRow> DialogMenuCommands() { return Rows; }

}  // namespace velvorin
