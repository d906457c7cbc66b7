// The File menu commands that create, open, close, save, clone and print documents,
// open recordings and show a document's file information.
#include "commands/DocumentFileCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/interfaces/OpenDocument.h"
#include "document/DocumentData.h"
#include "document/Exif.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tools/interfaces/Tools.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "ui/mainwindow/menucommands/FileDialogsHelper.h"
#include "ui/mainwindow/menucommands/MenuCommandRules.h"
#include "ui/mainwindow/menucommands/SaveDocumentHelper.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

// Opening, printing and cloning pass this option so their commands run even when user interaction
// is blocked.
constexpr TCommandOption Ignore = TCommandOption::IgnoreBlockedUserInteraction;
// The clone starts as a faint copy to paint over from its source.
constexpr uint8_t CloneOpacity = 25;

bool Unlocked(const C& X) { return X.Status().IsUnlocked(); }
bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }
// Save As needs only an unprotected document; Save and iterative save also need unsaved changes.
bool CanSave(const C& X) { return UnlockedWithDocument(X) && !X.Status().IsProtected(); }
bool CanSaveChanges(const C& X) { return CanSave(X) && X.Status().DocumentData()->Modified(); }
// Ignores the lock state, so every row that uses it also checks Unlocked.
bool CanPrint(const C& X) {
  return X.Service<IDocumentPrinter>()->CanPrint();
}

// Cancelling the file dialog runs nothing; otherwise every chosen file becomes one parameter of a
// single command.
template <class TParameter>
void OpenFiles(const C& X, TFileDialogRequest Request, TCommandName Name) {
  const auto dialogs = X.Service<IFileDialogs>();
  std::vector<std::string> files;
  if (!dialogs->Execute(Request, files)) return;
  TCommandParameters parameters;
  for (const std::string& file : files) {
    // if constexpr keeps the two-argument constructor call out of instantiations whose parameter
    // type has only the one-argument form.
    if constexpr (std::is_same_v<TParameter, TOpenDocumentCommandParameter>)
      parameters.push_back(std::make_unique<TParameter>(file, true));
    else
      parameters.push_back(std::make_unique<TParameter>(file));
  }
  X.Factory().Execute(nullptr, CommandNameText(Name), std::move(parameters), TCommandOptions{Ignore}, nullptr);
}

void OpenDocuments(const C& X) {
  X.RunAction([&X] {
    const auto helper = X.Service<TFileDialogsHelper>();
    TFileDialogRequest request;
    request.Title = X.TranslateText("Open Document");
    // The filter, the initial folder and the "All Formats" label come from the shared file-dialog
    // helper.
    request.Filter = helper->GetOpenDialogFilter(X.Translate("All Formats"));
    request.InitialDir = helper->GetOpenDialogInitialDir();
    request.DefaultExt = "vld";
    request.Multiple = true;
    OpenFiles<TOpenDocumentCommandParameter>(X, std::move(request), N::OpenDocument);
  });
}

void OpenEvents(const C& X) {
  X.RunAction([&X] {
    TFileDialogRequest request;
    request.Title = X.TranslateText("Open Events");
    request.Filter = "Events (*.Vle)|*.vle";
    request.DefaultExt = "vle";
    request.Multiple = true;
    OpenFiles<TOpenEventsCommandParameter>(X, std::move(request), N::OpenEvents);
  });
}

// The session's one printer: what Page Setup sets there, printing uses.
void PrintSetup(const C& X) {
  X.RunAction([&X] {
    // With no printer service registered, Page Setup does nothing.
    if (const auto printer = X.Service<IDocumentPrinter>()) printer->ExecutePrintSetupDialog();
  });
}

void Print(const C& X) {
  X.RunAction([&X] {
    const auto printer = X.Service<IDocumentPrinter>();
    // The print command runs only when the print dialog was confirmed.
    if (printer && printer->ExecutePrintDialog()) X.Run(N::PrintDocument, nullptr, TCommandOptions{Ignore});
  });
}

// Names the active document in the parameter and passes no document: the factory
// must neither refresh nor record into the window the command closes, so the
// command refuses a request that carries one.
void CloseDocument(const C& X) {
  X.Factory().Execute(nullptr, CommandNameText(N::CloseDocument),
                      std::make_unique<TCloseDocumentCommandParameter>(X.ActiveDocument().get()));
}

// On a pool task: the copy exists when the command returns; then the brush paints
// from the source in clone mode, also when the command refused.
void CloneDocument(const C& X) {
  X.Factory().Execute(true, [&X] {
    const std::shared_ptr<IDocument> document = X.ActiveDocument();
    // Without an active document or its data, nothing is cloned and the tools stay as they are.
    if (!document || !document->Data()) return;
    const std::string fileName = ExtractFileName(document->Data()->FileName());
    // Strips the extension from the file name. For example, "photo.vld" gives "photo" and the
    // title "Clone of photo".
    const std::string name = fileName.substr(0, fileName.size() - FileExtensionOf(fileName).size());
    const char* source = "Clone of %s";
    // The command runs synchronously so the copy exists before the tool and color changes below.
    X.Run(N::CloneDocument,
          std::make_unique<TCloneDocumentCommandParameter>(FormatTranslated(X.TranslateText(source), source, name),
                                                           CloneOpacity),
          TCommandOptions{Ignore, TCommandOption::ExecuteSynchronous});
    // The tool and clone-mode changes are passed to Synchronize rather than made on the pool task.
    Synchronize([&X] {
      X.Service<ITools>()->SetActive(TToolName::Brush);
      X.Service<IColors>()->SetCloneMode(true);
    });
  });
}

// File-menu rows in the same form as the catalogue table: class name, null second field, condition
// and action.
const TMenuCommandRow Rows[] = {
    {"TNewDocumentCommand", nullptr, Unlocked,
     [](const C& X) { X.RunDialog(N::NewDocument, "TNewDocumentForm"); }},
    {"TOpenDocumentCommand", nullptr, Unlocked,
     OpenDocuments},
    {"TOpenEventsCommand", nullptr, Unlocked, OpenEvents},
    {"TCloseDocumentCommand", nullptr, UnlockedWithDocument, CloseDocument},
    {"TSaveDocumentCommand", nullptr, CanSaveChanges,
     [](const C& X) { X.Service<TSaveDocumentHelper>()->SaveAsync(); }},
    {"TSaveDocumentAsCommand", nullptr, CanSave, [](const C& X) { X.Service<TSaveDocumentHelper>()->SaveAsAsync(); }},
    {"TSaveDocumentIterativeCommand", nullptr, CanSaveChanges,
     [](const C& X) { X.Service<TSaveDocumentHelper>()->SaveIterativeAsync(); }},
    {"TFileInformationCommand", nullptr,
     [](const C& X) { return UnlockedWithDocument(X) && !X.Status().DocumentData()->Exif()->Data().empty(); },
     [](const C& X) { X.Run(N::ShowFileInformation, nullptr); }},
    {"TPrintSetupCommand", nullptr,
     [](const C& X) { return Unlocked(X) && CanPrint(X); }, PrintSetup},
    {"TPrintCommand", nullptr,
     [](const C& X) { return UnlockedWithDocument(X) && CanPrint(X); }, Print},
    {"TCloneDocumentCommand", nullptr, CanSave, CloneDocument},
};

}  // namespace

// Returns a view of the static table, which stays valid for the life of the program.
std::span<const TMenuCommandRow> FileMenuCommands() { return Rows; }

}  // namespace velvorin
