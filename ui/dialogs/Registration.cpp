/*
 * Fills the type registry with the dialogs' services. Entries chained with AsSingleton are shared;
 * as the comments here note, the others are built anew each time they are resolved. Three kinds of
 * entry go in: the services behind interfaces, a named session entry for the new document form,
 * and one ICommandDialog entry per command form, keyed by a class-name string. The dialog menu
 * rows go in through RegisterMenuCommandRows rather than through the registry itself.
 */
#include "ui/dialogs/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/ColorSetForms.h"
#include "ui/dialogs/DialogMenuCommands.h"
#include "ui/dialogs/DocumentForms.h"
#include "ui/dialogs/DocumentPrinter.h"
#include "ui/dialogs/FileInformationForm.h"
#include "ui/dialogs/KeyboardShortcutsEditorForm.h"
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"
#include "ui/dialogs/KeyboardShortcutsEditorHtml.h"
#include "ui/dialogs/KeyboardShortcutsSets.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/dialogs/LayerForms.h"
#include "ui/dialogs/NewDocumentForm.h"
#include "ui/dialogs/PreferencesForm.h"
#include "ui/dialogs/Progress.h"
#include "ui/dialogs/ResizeDocumentForm.h"
#include "ui/dialogs/ScaleDocumentForm.h"
#include "ui/dialogs/SeamCarveLayerForm.h"
#include "ui/dialogs/SelectionForms.h"
#include "ui/dialogs/SendFeedbackForm.h"
#include "ui/dialogs/SmallForms.h"

namespace velvorin {

namespace {

// A command dialog under its class name: a new form for each resolution.
template <class TForm>
void AddCommandDialog(const char* ClassName) {
  // The string is the only key: several forms share ICommandDialog, and the template argument
  // picks the concrete class that the key resolves to.
  TTypesRegistry::Add<ICommandDialog, TForm>(ClassName);
}

}  // namespace

// The progress, colour picker, colour dialog, preferences, printer and shortcut HTML services are
// marked AsSingleton, so every request for one of them gets the same shared instance.
void RegisterDialogsTypes() {
  TTypesRegistry::Add<IProgress, TProgress>().AsSingleton();
  TTypesRegistry::Add<IColorPickerForm, TColorPickerFormAccess>().AsSingleton();
  TTypesRegistry::Add<IColorDialog, TColorDialog>().AsSingleton();
  TTypesRegistry::Add<IPreferencesForm, TPreferencesFormAccess>().AsSingleton();
  TTypesRegistry::Add<IDocumentPrinter, TDocumentPrinter>().AsSingleton();
  // No AsSingleton here or on the entries that follow until the HTML one, so each request gets a
  // fresh object.
  TTypesRegistry::Add<IAboutForm, TAboutFormAccess>();
  // The editor's services are made anew for each dialog, so the set list is read fresh.
  TTypesRegistry::Add<IKeyboardShortcutsEditorForm, TKeyboardShortcutsEditor>();
  TTypesRegistry::Add<IFileInformationForm, TFileInformationFormAccess>();
  TTypesRegistry::Add<ISortColorSetDialog, TSortColorSetDialog>();
  TTypesRegistry::Add<IKeyboardShortcutsEditorHelper, TKeyboardShortcutsEditorHelper>();
  TTypesRegistry::Add<IKeyboardShortcutsSets, TKeyboardShortcutsSets>();
  // Listed anew for each preferences dialog.
  TTypesRegistry::Add<ILanguageFiles, TLanguageFiles>();
  TTypesRegistry::Add<IKeyboardShortcutsEditorHtml, TKeyboardShortcutsEditorHtml>().AsSingleton();
  // The session entry is named, like the command dialogs, so it can be found by that string under
  // ISessionEntry.
  TTypesRegistry::Add<ISessionEntry, TNewDocumentFormSession>("TNewDocumentFormSession");
  // The menu rows for these dialogs are registered from the DialogMenuCommands table, not through
  // a TTypesRegistry::Add call.
  RegisterMenuCommandRows(DialogMenuCommands());
  // Each string equals its template argument's class name, so a form is resolved by its own class
  // name; a misspelt string would register the form under a name nothing asks for.
  AddCommandDialog<TNewDocumentForm>("TNewDocumentForm");
  AddCommandDialog<TResizeDocumentForm>("TResizeDocumentForm");
  AddCommandDialog<TScaleDocumentForm>("TScaleDocumentForm");
  AddCommandDialog<TSeamCarveLayerForm>("TSeamCarveLayerForm");
  AddCommandDialog<TDuplicateDocumentForm>("TDuplicateDocumentForm");
  AddCommandDialog<TRotateDocumentForm>("TRotateDocumentForm");
  AddCommandDialog<TDeskewDocumentForm>("TDeskewDocumentForm");
  AddCommandDialog<TImpastoPropertiesForm>("TImpastoPropertiesForm");
  AddCommandDialog<TAddGuideForm>("TAddGuideForm");
  AddCommandDialog<TSendFeedbackForm>("TSendFeedbackForm");
  AddCommandDialog<TLayerPropertiesForm>("TLayerPropertiesForm");
  AddCommandDialog<TLayerGroupPropertiesForm>("TLayerGroupPropertiesForm");
  AddCommandDialog<TNewPixelLayerForm>("TNewPixelLayerForm");
  AddCommandDialog<TNewGroupLayerForm>("TNewGroupLayerForm");
  AddCommandDialog<TBackgroundToLayerForm>("TBackgroundToLayerForm");
  AddCommandDialog<TDuplicateLayerForm>("TDuplicateLayerForm");
  AddCommandDialog<TLockGroupedLayerForm>("TLockGroupedLayerForm");
  AddCommandDialog<TFillLayerForm>("TFillLayerForm");
  AddCommandDialog<TSelectionPropertiesForm>("TSelectionPropertiesForm");
  AddCommandDialog<TDuplicateSelectionForm>("TDuplicateSelectionForm");
  AddCommandDialog<TFeatherSelectionForm>("TFeatherSelectionForm");
  AddCommandDialog<TModifySelectionForm>("TModifySelectionForm");
  AddCommandDialog<TLoadSelectionForm>("TLoadSelectionForm");
  AddCommandDialog<TSaveSelectionForm>("TSaveSelectionForm");
  AddCommandDialog<TCaptureColorSetForm>("TCaptureColorSetForm");
}

}  // namespace velvorin
