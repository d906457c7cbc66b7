/*
 * Builds a static table of menu command rows, each pairing a command class name with an enabled
 * test and an action that runs against a TMenuCommandContext. Most rows use VELVORIN_DIALOG_ROW,
 * which runs one command through one named dialog. The rest have their own actions: clearing or
 * filling the active layer, saving the event recording, printing with a preview and deleting a
 * palettes layout. Every enabled test reads the context's Status. Actions that show their own
 * forms run inside RunAction, build the form within RunOnMainThread, and pass the result on only
 * after the form closes with OK.
 */
#include "ui/dialogs/DialogMenuCommands.h"

#include "commands/DocumentFileCommands.h"
#include "commands/LayerContentCommands.h"
#include "files/events/Events.h"
#include "platform/Folders.h"
#include "platform/ui/ModalPolicy.h"
#include "ui/dialogs/ColorSetForms.h"
#include "ui/dialogs/PrintPreviewForm.h"
#include "ui/dialogs/SmallForms.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "services/interfaces/Localization.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/Selections.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

// Every enabled test starts from the unlocked state; the next two tests also require a document or
// a selection.
bool Unlocked(const C& X) { return X.Status().IsUnlocked(); }
bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }
bool UnlockedWithSelection(const C& X) { return X.Status().IsUnlocked() && X.Status().HasSelection(); }

// A row that runs the command through its dialog.
#define VELVORIN_DIALOG_ROW(ClassName, Enabled, Command, Dialog) \
  {ClassName, nullptr, Enabled, [](const C& X) { X.RunDialog(Command, Dialog); }}

// All five conditions must hold: unlocked, a selection, an active layer, a pixel layer, and
// transparency not locked on that layer.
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

// The && chain checks HasDocument before DocumentData() is dereferenced. The item stays disabled
// while no events are recorded, and also while the document is protected.
bool CanSaveEvents(const C& X) {
  auto& s = X.Status();
  return s.IsUnlocked() && s.HasDocument() && s.DocumentData()->Events()->Count() > 0 && !s.IsProtected();
}

// Asks where, then how the recording is protected; saves only after both said OK.
void SaveEvents(const C& X) {
  X.RunAction([&X] {
    const std::shared_ptr<IDocument> document = X.ActiveDocument();
    const auto dialogs = X.Service<IFileDialogs>();
    // The document may have closed between the enabled test and this action; in that case no
    // dialog is shown.
    if (!document || !document->Data()) return;
    TFileDialogRequest request;
    request.Title = X.TranslateText("Save Events");
    request.Filter = "Events (*.Vle)|*.vle";
    request.DefaultExt = "vle";
    request.Save = true;
    // The suggested name is the document's file name without its extension. For example,
    // "scan.vld" gives "scan" and "a.b.c" gives "a.b". A name whose only dot is at position 0,
    // such as ".x", is kept whole.
    const std::string file = ExtractFileName(document->Data()->FileName());
    const size_t dot = file.rfind('.');
    request.FileName = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    std::vector<std::string> files;
    // A cancelled dialog or an empty result stops here; only the first chosen file is used.
    if (!dialogs->Execute(request, files) || files.empty()) return;
    TEventsProtectionKind protection = TEventsProtectionKind::None;
    bool embed = false;
    bool confirmed = false;
    // The protection and embed values are read even after Cancel, but they are used only when
    // confirmed is true.
    RunOnMainThread([&] {
      TSaveEventsForm form(X.Service<ILocalization>(), MainFormWidget());
      confirmed = ExecModal(form) == QDialog::Accepted;
      protection = form.Protection();
      embed = form.EmbedPresets();
    });
    if (!confirmed) return;
    // The command gets the chosen file, the protection kind and the embed flag, and runs with the
    // IgnoreBlockedUserInteraction option.
    X.Factory().Execute(document, CommandNameText(N::SaveEvents),
                        std::make_unique<TSaveEventsCommandParameter>(files.front(), protection, embed),
                        TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
  });
}

// Needs the printer service to report that some printer or output file is usable, in addition to
// an unlocked document.
bool CanPrintWithPreview(const C& X) {
  return UnlockedWithDocument(X) && X.Service<IDocumentPrinter>()->CanPrint();
}

// The preview first; Print there leads to the system print dialog, and only its OK
// starts printing.
void PrintWithPreview(const C& X) {
  X.RunAction([&X] {
    const std::shared_ptr<IDocument> document = X.ActiveDocument();
    if (!document || !document->Data()) return;
    const auto printer = X.Service<IDocumentPrinter>();
    if (!printer) return;
    bool print = false;
    RunOnMainThread([&] {
      print = TPrintPreviewForm::Execute(*document->Data(), X.Service<ILocalization>(), X.Service<IColorDialog>(),
                                         printer, MainFormWidget());
    });
    // Both the preview and the system print dialog must return true. PrintDocument then runs with
    // no parameter and prints using the session printer's current settings.
    if (print && printer->ExecutePrintDialog()) X.Run(N::PrintDocument, nullptr, TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
  });
}

// Requires at least one layout that the library reports as deletable.
bool CanDeleteLayout(const C& X) {
  return Unlocked(X) && HasDeletablePalettesLayout(*X.Service<IPalettesLayoutLibrary>());
}

// The chosen layout goes at once, without a further question.
void DeleteLayout(const C& X) {
  const auto library = X.Service<IPalettesLayoutLibrary>();
  // Checked again here, so no form opens when nothing can be deleted at the time of the click.
  if (!HasDeletablePalettesLayout(*library)) return;
  X.RunAction([&X, library] {
    RunOnMainThread([&] {
      TDeletePalettesLayoutForm form(X.Service<ILocalization>(), library, MainFormWidget());
      // DeleteItem runs only when ShowModal returns true, and it deletes the preset picked in the
      // form.
      if (form.ShowModal()) library->DeleteItem(form.Preset());
    });
  });
}

// Each row holds the command class name, a nullptr second field, the enabled test and the action.
const TMenuCommandRow Rows[] = {
    {"TDeleteLayoutCommand", nullptr, CanDeleteLayout, DeleteLayout},
    {"TPrintWithPreviewCommand", nullptr, CanPrintWithPreview, PrintWithPreview},
    {"TSaveEventsCommand", nullptr, CanSaveEvents, SaveEvents},
    VELVORIN_DIALOG_ROW("TDuplicateDocumentCommand",
                        [](const C& X) { return UnlockedWithDocument(X) && !X.Status().IsProtected(); },
                        N::DuplicateDocument, "TDuplicateDocumentForm"),
    VELVORIN_DIALOG_ROW("TCanvasSizeCommand", UnlockedWithDocument, N::ResizeDocument, "TResizeDocumentForm"),
    VELVORIN_DIALOG_ROW("TDocumentSizeCommand", UnlockedWithDocument, N::ScaleDocument, "TScaleDocumentForm"),
    {"TRotateDocumentFreeCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       // The row is enabled for any unlocked document, but its action opens the dialog only while
       // TextRasterized() is true. Otherwise the click does nothing.
       if (X.Status().TextRasterized()) X.RunDialog(N::FreeRotateDocument, "TRotateDocumentForm");
     }},
    VELVORIN_DIALOG_ROW("TDeskewCommand", UnlockedWithDocument, N::DeskewDocument, "TDeskewDocumentForm"),
    VELVORIN_DIALOG_ROW("TImpastoPropertiesCommand", UnlockedWithDocument, N::SetImpastoProperties,
                        "TImpastoPropertiesForm"),
    VELVORIN_DIALOG_ROW("TNewGuideCommand", UnlockedWithDocument, N::AddGuide, "TAddGuideForm"),
    VELVORIN_DIALOG_ROW("TSeamCarveLayerCommand",
                        [](const C& X) {
                          auto& s = X.Status();
                          // No HasDocument check is made here; the test relies on the pixel,
                          // background and visibility flags of the active layer.
                          return s.IsUnlocked() && s.IsLayerPixel() && !s.IsLayerBackground() && s.IsLayerVisible();
                        },
                        N::SeamCarveLayer, "TSeamCarveLayerForm"),
    {"TDeleteCommand", nullptr, CanDelete, Delete},
    VELVORIN_DIALOG_ROW("TSendFeedbackCommand", Unlocked, N::SendFeedback, "TSendFeedbackForm"),
    VELVORIN_DIALOG_ROW("TSelectFeatherCommand", UnlockedWithSelection, N::FeatherSelection, "TFeatherSelectionForm"),
    VELVORIN_DIALOG_ROW("TSelectModifyCommand", UnlockedWithSelection, N::ModifySelection, "TModifySelectionForm"),
    VELVORIN_DIALOG_ROW("TLoadSelectionCommand",
                        [](const C& X) {
                          // Enabled only when the document holds at least one saved selection to
                          // load.
                          return UnlockedWithDocument(X) && X.Status().DocumentData()->Selections()->Count() > 0;
                        },
                        N::LoadSelection, "TLoadSelectionForm"),
    VELVORIN_DIALOG_ROW("TSaveSelectionCommand", UnlockedWithSelection, N::SaveSelection, "TSaveSelectionForm"),
};

#undef VELVORIN_DIALOG_ROW

}  // namespace

// The span views the static Rows array, so it stays valid for the life of the program.
std::span<const TMenuCommandRow> DialogMenuCommands() { return Rows; }

}  // namespace velvorin
