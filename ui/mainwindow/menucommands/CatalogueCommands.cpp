// The Edit, Document, Select, Window and Help menu commands, Exit and Clear Recent,
// and the layer-content selection the layers palette runs by name.
#include "commands/ClipboardCommands.h"
#include "commands/DialogCommands.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/HistoryCommands.h"
#include "commands/LayerContentCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/ViewCommands.h"
#include "commands/interfaces/Clipboard.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/SelectionAccess.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/Common.h"
#include "services/interfaces/DialogAnswers.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/ProductUpdater.h"
#include "tools/interfaces/SelectionTransformTool.h"
#include "tools/interfaces/Tools.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/mainwindow/interfaces/MainForm.h"
#include "ui/mainwindow/interfaces/SystemInformationForm.h"
#include "ui/mainwindow/menucommands/MenuCommandRules.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

// Rule for rows that need only an unlocked status, with or without an open document.
bool Unlocked(const C& X) { return X.Status().IsUnlocked(); }
bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }
bool UnlockedWithSelection(const C& X) { return X.Status().IsUnlocked() && X.Status().HasSelection(); }

// Copy needs a selection that overlaps the active layer's bitmap.
bool SelectionCoversLayer(const C& X) {
  // The selection's location is mapped into the active layer's coordinates, and the test below
  // needs both extents positive; for example, r = {10, 10, 10, 40} has Left equal to Right and
  // counts as no overlap.
  const TFloatRect r = X.Status().DocumentData()->Selection()->LocationToLayer(X.Status().Layer());
  return r.Left < r.Right && r.Top < r.Bottom;
}

// Every purge action goes through this one helper; only the kind of content handed to the purge
// command differs.
void Purge(const C& X, TPurgeMemoryContent Content) {
  X.Run(N::PurgeMemory, std::make_unique<TPurgeMemoryCommandParameter>(Content));
}

// Purges only on Yes, or without a box when the user switched the warning off (the
// answer is then mrNone); No, Escape and the window's close button keep everything.
void PurgeAll(const C& X) {
  // Passing the preference entry lets the user switch this box off, which is where the answer with
  // no button comes from.
  const TModalResult answer = X.Service<IDialogs>()->MessageBox(
      X.TranslateText("This cannot be undone. Continue?"), TQDLMsgDlgType::Confirmation,
      {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}, TPreferencesEntry::WarningPurgeAll);
  if (AgreedToWarning(answer)) Purge(X, TPurgeMemoryContent::All);
}

// Rotating, mirroring and cropping the whole document first rasterizes its text
// layers, when the user agrees.
void Geometry(const C& X, TCommandName Name, std::unique_ptr<TCommandParameter> Parameter) {
  // When TextRasterized reports false, the parameter is dropped here and no command runs.
  if (X.Status().TextRasterized()) X.Run(Name, std::move(Parameter));
}

void ConvertMode(const C& X, TTesselColorMode Mode) {
  // Converting to the mode the document already has runs no command, so choosing 8 bits on an
  // 8-bit document does nothing.
  if (X.Status().DocumentData()->Mode() != Mode)
    X.Run(N::ConvertDocument, std::make_unique<TConvertDocumentCommandParameter>(Mode));
}

void SaveLayout(const C& X) {
  // The whole dialog sequence runs inside RunAction. Cancelling the name box ends it, a name the
  // library already holds shows a warning and saves nothing, and a layout is stored only when the
  // palettes could write their values.
  X.RunAction([&X] {
    const auto dialogs = X.Service<IDialogs>();
    const auto library = X.Service<IPalettesLayoutLibrary>();
    const auto palettes = X.Service<IPalettes>();
    std::string name = X.TranslateText("New palette layout");
    if (!dialogs->InputQuery(X.TranslateText("Save Palettes Layout"), X.TranslateText("Name:"), name)) return;
    // The duplicate check and the stored item both use the cleaned name, not the text the user
    // typed.
    name = MakeValidFileName(name);
    if (library->IndexOf(name) >= 0) {
      dialogs->MessageBox(
          X.TranslateText("That preset already exists. Please choose a different name for this preset."),
          TQDLMsgDlgType::Warning, {TQDLMsgDlgBtn::OK});
      return;
    }
    TPalettesLayoutValues values;
    // A failed SaveTo adds nothing and tells the user nothing.
    if (palettes->SaveTo(&values)) library->AddItem(name, values);
  });
}

void Website(const C& X, TShowWebsiteSite Site) {
  X.Run(N::ShowWebsite, std::make_unique<TShowWebsiteCommandParameter>(Site));
}

// Each row gives the command's class name, a second field that is null in every row here, the
// condition under which the command may run, and the action to run.
const TMenuCommandRow Rows[] = {
    // Edit
    {"TUndoCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && CanUndo(X); },
     [](const C& X) {
       // Undo and redo move exactly one history step per call.
       X.Run(N::UndoRedo, std::make_unique<TUndoRedoCommandParameter>(TUndoRedoCommandDirection::OneBack));
     }},
    {"TRedoCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && CanRedo(X); },
     [](const C& X) {
       X.Run(N::UndoRedo, std::make_unique<TUndoRedoCommandParameter>(TUndoRedoCommandDirection::OneForward));
     }},
    {"TCutCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // Cut removes pixels, so it needs an unprotected pixel layer. Unlike copy, it does not
       // check that the selection overlaps the layer.
       return s.IsUnlocked() && s.HasSelection() && s.HasLayer() && s.IsLayerPixel() && !s.IsProtected();
     },
     [](const C& X) { X.Run(N::CutToClipboard, std::make_unique<TCutToClipboardCommandParameter>()); }},
    {"TCopyCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // Copy accepts any layer kind except a group, but only when the selection overlaps the
       // layer's bitmap.
       return s.IsUnlocked() && s.HasSelection() && s.HasLayer() && !s.IsProtected() && !s.IsLayerGroup() &&
              SelectionCoversLayer(X);
     },
     [](const C& X) {
       X.Run(N::CopyToClipboard,
             std::make_unique<TCopyToClipboardCommandParameter>(TCopyToClipboardSource::ActiveLayer));
     }},
    {"TCopyMergedCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // Merged copy needs at least two layers (a count of 2 passes, 1 fails) and has no
       // layer-kind check, since its source is the whole document.
       return s.IsUnlocked() && s.HasSelection() && LayerCount(X) > 1 && !s.IsProtected();
     },
     [](const C& X) {
       X.Run(N::CopyToClipboard, std::make_unique<TCopyToClipboardCommandParameter>(TCopyToClipboardSource::Document));
     }},
    {"TPasteCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && HasClipboardContent(X); },
     [](const C& X) { X.Run(N::PasteFromClipboard, std::make_unique<TPasteFromClipboardCommandParameter>()); }},
    {"TPurgeClipboardCommand", nullptr, [](const C& X) { return Unlocked(X) && HasClipboardContent(X); },
     [](const C& X) { Purge(X, TPurgeMemoryContent::Clipboard); }},
    {"TPurgeHistoriesCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && HistoryEntryCount(X) > 1; },
     [](const C& X) { Purge(X, TPurgeMemoryContent::Histories); }},
    {"TPurgeAllCommand", nullptr,
     [](const C& X) {
       // Offered when either purge has something to drop. For example, a document with a single
       // history entry and an empty clipboard leaves this command disabled.
       return Unlocked(X) && ((X.Status().HasDocument() && HistoryEntryCount(X) > 1) || HasClipboardContent(X));
     },
     PurgeAll},
    {"TKeyboardShortcutsCommand", nullptr, Unlocked,
     [](const C& X) { X.Run(N::ShowKeyboardShortcutsEditor, nullptr); }},
    {"TPreferencesCommand", nullptr, Unlocked, [](const C& X) { X.Run(N::ShowPreferences, nullptr); }},
    {"TPresetManagerCommand", nullptr, Unlocked,
     [](const C& X) { X.Run(N::ShowPresetManager, nullptr); }},
    {"TImportPresetsCommand", nullptr, Unlocked,
     [](const C& X) {
       X.RunAction([&X] {
         // Preset import runs through the import helper inside RunAction, with no command name.
         X.Service<IPresetManagerImportExportHelper>()->ImportPresets();
       });
     }},
    {"TPenCalibrationCommand", nullptr, Unlocked,
     [](const C& X) { X.Run(N::ShowPenCalibration, nullptr); }},

    // File: the rest of the File menu has its own table.
    {"TClearRecentCommand", nullptr, [](const C&) { return true; },
     [](const C& X) {
       // This row's condition always returns true, so the recent list can be cleared even while
       // the status is locked.
       X.RunAction([&X] {
         X.Service<IMostRecentlyUsed>()->Clear();
       });
     }},
    {"TCloseAppCommand", nullptr, Unlocked,
     [](const C& X) { X.Service<IMainForm>()->Close(); }},

    // Document
    {"TDocumentMode8BitsCommand", nullptr, UnlockedWithDocument,
     [](const C& X) { ConvertMode(X, TTesselColorMode::RGB8); }},
    {"TDocumentMode16BitsCommand", nullptr, UnlockedWithDocument,
     [](const C& X) { ConvertMode(X, TTesselColorMode::RGB16); }},
    {"TFillDocumentCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // Fill needs a visible pixel layer that is not empty; it opens the fill form rather than
       // running a command directly.
       return s.IsUnlocked() && s.IsLayerPixel() && s.IsLayerVisible() && !s.IsLayerEmpty();
     },
     [](const C& X) { X.RunDialog(N::FillLayer, "TFillLayerForm"); }},
    {"TRotateDocument180Command", nullptr, UnlockedWithDocument,
     [](const C& X) {
       // The document-wide rotations, mirrors and crop all go through Geometry, so text layers are
       // handled before any of them runs.
       Geometry(X, N::RotateDocument, std::make_unique<TRotateDocumentCommandParameter>(TBitmapRotateAngle::CW180));
     }},
    {"TRotateDocument90Command", nullptr, UnlockedWithDocument,
     [](const C& X) {
       Geometry(X, N::RotateDocument, std::make_unique<TRotateDocumentCommandParameter>(TBitmapRotateAngle::CW90));
     }},
    {"TRotateDocument270Command", nullptr, UnlockedWithDocument,
     [](const C& X) {
       Geometry(X, N::RotateDocument, std::make_unique<TRotateDocumentCommandParameter>(TBitmapRotateAngle::CW270));
     }},
    {"TMirrorDocumentHorizontalCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       Geometry(X, N::MirrorDocument, std::make_unique<TMirrorDocumentCommandParameter>(TBitmapMirrorKind::Horizontal));
     }},
    {"TMirrorDocumentVerticalCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       Geometry(X, N::MirrorDocument, std::make_unique<TMirrorDocumentCommandParameter>(TBitmapMirrorKind::Vertical));
     }},
    {"TCropDocumentCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && X.Status().HasSelection(); },
     [](const C& X) { Geometry(X, N::CropDocument, std::make_unique<TCropDocumentCommandParameter>()); }},

    // Select
    {"TSelectAllCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && !X.Status().HasSelection(); },
     [](const C& X) { X.Run(N::SelectAll, std::make_unique<TSelectAllCommandParameter>()); }},
    {"TDeselectCommand", nullptr, UnlockedWithSelection,
     [](const C& X) { X.Run(N::Deselect, std::make_unique<TDeselectCommandParameter>()); }},
    {"TSelectInverseCommand", nullptr, UnlockedWithSelection,
     [](const C& X) { X.Run(N::SelectInverse, std::make_unique<TSelectInverseCommandParameter>()); }},
    {"TSelectGrowCommand", nullptr, UnlockedWithSelection,
     [](const C& X) { X.Run(N::GrowSelection, std::make_unique<TGrowSelectionCommandParameter>()); }},
    {"TFreeSelectionTransformCommand", nullptr, UnlockedWithSelection,
     [](const C& X) {
       const auto tools = X.Service<ITools>();
       // The cast gives null when the registered tool does not implement ISelectionTransformTool,
       // and then nothing starts.
       if (auto tool =
               std::dynamic_pointer_cast<ISelectionTransformTool>(tools->GetTool(TToolName::SelectionTransform)))
         tool->Start();
     }},
    {"TSelectLayerContentCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // Only pixel and text layers qualify, and the background layer is excluded even when it is
       // a pixel layer.
       return s.IsUnlocked() && s.HasLayer() && (s.IsLayerPixel() || s.IsLayerText()) && !s.IsLayerBackground();
     },
     [](const C& X) {
       // The active layer's index is read when the action runs, not when the row's condition was
       // checked.
       X.Run(N::SelectLayerContent, std::make_unique<TSelectLayerContentCommandParameter>(X.ActiveLayerIndex()));
     }},

    // Window: the arrangement and palette entries are the Window menu's own.
    {"TCloseAllDocumentsCommand", nullptr, UnlockedWithDocument,
     [](const C& X) { X.Status().Documents()->CloseAll(); }},
    {"TSaveLayoutCommand", nullptr, Unlocked, SaveLayout},

    // Help
    {"TOnlineHelpCommand", nullptr, Unlocked, [](const C& X) { Website(X, TShowWebsiteSite::OnlineHelp); }},
    {"TGetSupportCommand", nullptr, Unlocked, [](const C& X) { Website(X, TShowWebsiteSite::Support); }},
    {"TBetaPortalCommand", nullptr, Unlocked, [](const C& X) { Website(X, TShowWebsiteSite::BetaPortal); }},
    {"TSystemInformationCommand", nullptr, Unlocked,
     [](const C& X) { X.Run(N::ShowSystemInformation, nullptr); }},
    {"TAboutCommand", nullptr, Unlocked, [](const C& X) { X.Run(N::ShowAbout, nullptr); }},
    {"TCheckForUpdatesCommand", nullptr,
     [](const C& X) { return Unlocked(X) && !X.Service<IProductUpdater>()->IsBusy(); },
     [](const C& X) { X.Run(N::CheckForUpdates, nullptr); }},
};

}  // namespace

// The span views the static table, which lives as long as the program, so callers may keep it.
std::span<const TMenuCommandRow> CatalogueMenuCommands() { return Rows; }

}  // namespace velvorin
