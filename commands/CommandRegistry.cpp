/*
 * Builds one static table of command registrations and feeds it to the registries.
 * MakeRegistrations lists each command with its name and, where it reads one, its parameter class;
 * CommandEntry derives the factory, the recordable events item class and the Takes check from
 * those. CommandRegistrations builds the table once, on first use, and every other function here
 * reads it from there. RegisterCommands puts each command into the types registry, or into a given
 * container, under its name text. It then registers each recordable parameter class as an events
 * item keyed by its command's name.
 */
#include "commands/CommandRegistry.h"

#include "commands/ApplyFilterCommand.h"
#include "commands/CaptureCommands.h"
#include "commands/ClipboardCommands.h"
#include "commands/DialogCommands.h"
#include "commands/DocumentFileCommands.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/FillLayerCommand.h"
#include "commands/LayerContentCommands.h"
#include "commands/MapGradientCommand.h"
#include "commands/PresetEditCommands.h"
#include "commands/HistoryCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/SendFeedbackCommand.h"
#include "commands/ViewCommands.h"
#include "services/TypesRegistry.h"

namespace velvorin {

namespace {

// For each entry, CommandEntry fixes the command class and the factory that creates it. Its
// static_assert rejects, at compile time, a parameter class not derived from TCommandParameter. An
// entry with one template argument, such as CheckForUpdates or ShowAbout, records nothing, and its
// Takes accepts only a null parameter. Takes uses dynamic_cast, so an object of a class derived
// from the parameter class passes too.
std::vector<TCommandRegistration> MakeRegistrations() {
  using N = TCommandName;
  // The order here is the order of registration and of lookup. FindCommandRegistration returns the
  // first entry whose name text matches, so it would never reach a later entry with the same name.
  return {
      CommandEntry<TNewDocumentCommand, TNewDocumentCommandParameter>(N::NewDocument),
      CommandEntry<TOpenDocumentCommand, TOpenDocumentCommandParameter>(N::OpenDocument),
      CommandEntry<TImportDocumentCommand, TImportDocumentCommandParameter>(N::ImportDocument),
      CommandEntry<TCloseDocumentCommand, TCloseDocumentCommandParameter>(N::CloseDocument),
      CommandEntry<TSaveDocumentCommand, TSaveDocumentCommandParameter>(N::SaveDocument),
      CommandEntry<TCloneDocumentCommand, TCloneDocumentCommandParameter>(N::CloneDocument),
      CommandEntry<TDuplicateDocumentCommand, TDuplicateDocumentCommandParameter>(N::DuplicateDocument),
      CommandEntry<TOpenEventsCommand, TOpenEventsCommandParameter>(N::OpenEvents),
      CommandEntry<TSaveEventsCommand, TSaveEventsCommandParameter>(N::SaveEvents),
      CommandEntry<TUndoRedoCommand, TUndoRedoCommandParameter>(N::UndoRedo),
      CommandEntry<TPurgeMemoryCommand, TPurgeMemoryCommandParameter>(N::PurgeMemory),
      CommandEntry<TApplyFilterCommand, TApplyFilterCommandParameter>(N::ApplyFilter),
      CommandEntry<TResizeDocumentCommand, TResizeDocumentCommandParameter>(N::ResizeDocument),
      CommandEntry<TScaleDocumentCommand, TScaleDocumentCommandParameter>(N::ScaleDocument),
      CommandEntry<TRotateDocumentCommand, TRotateDocumentCommandParameter>(N::RotateDocument),
      CommandEntry<TFreeRotateDocumentCommand, TFreeRotateDocumentCommandParameter>(N::FreeRotateDocument),
      CommandEntry<TDeskewDocumentCommand, TDeskewDocumentCommandParameter>(N::DeskewDocument),
      CommandEntry<TMirrorDocumentCommand, TMirrorDocumentCommandParameter>(N::MirrorDocument),
      CommandEntry<TCropDocumentCommand, TCropDocumentCommandParameter>(N::CropDocument),
      CommandEntry<TConvertDocumentCommand, TConvertDocumentCommandParameter>(N::ConvertDocument),
      CommandEntry<TSelectAllCommand, TSelectAllCommandParameter>(N::SelectAll),
      CommandEntry<TDeselectAllCommand, TDeselectCommandParameter>(N::Deselect),
      CommandEntry<TSelectInverseCommand, TSelectInverseCommandParameter>(N::SelectInverse),
      CommandEntry<TSelectLayerContentCommand, TSelectLayerContentCommandParameter>(N::SelectLayerContent),
      CommandEntry<TGrowSelectionCommand, TGrowSelectionCommandParameter>(N::GrowSelection),
      CommandEntry<TFeatherSelectionCommand, TFeatherSelectionCommandParameter>(N::FeatherSelection),
      CommandEntry<TModifySelectionCommand, TModifySelectionCommandParameter>(N::ModifySelection),
      CommandEntry<TNewSelectionCommand, TNewSelectionCommandParameter>(N::NewSelection),
      CommandEntry<TSaveSelectionCommand, TSaveSelectionCommandParameter>(N::SaveSelection),
      CommandEntry<TLoadSelectionCommand, TLoadSelectionCommandParameter>(N::LoadSelection),
      CommandEntry<TDeleteSelectionCommand, TDeleteSelectionCommandParameter>(N::DeleteSelection),
      CommandEntry<TSetSelectionPropertiesCommand, TSetSelectionPropertiesCommandParameter>(
          N::SetSelectionProperties),
      CommandEntry<TDuplicateSelectionCommand, TDuplicateSelectionCommandParameter>(N::DuplicateSelection),
      CommandEntry<TCopyToClipboardCommand, TCopyToClipboardCommandParameter>(N::CopyToClipboard),
      CommandEntry<TCutToClipboardCommand, TCutToClipboardCommandParameter>(N::CutToClipboard),
      CommandEntry<TPasteFromClipboardCommand, TPasteFromClipboardCommandParameter>(N::PasteFromClipboard),
      CommandEntry<TFillLayerCommand, TFillLayerCommandParameter>(N::FillLayer),
      CommandEntry<TMapGradientCommand, TMapGradientCommandParameter>(N::MapGradient),
      CommandEntry<TCaptureCapturedCommand, TCaptureCapturedCommandParameter>(N::CaptureCaptured),
      CommandEntry<TCapturePaperCommand, TCapturePaperCommandParameter>(N::CapturePaper),
      CommandEntry<TCaptureImagestampCommand, TCaptureImagestampCommandParameter>(N::CaptureImagestamp),
      CommandEntry<TCaptureGradientCommand, TCaptureGradientCommandParameter>(N::CaptureGradient),
      CommandEntry<TCaptureColorSetCommand, TCaptureColorSetCommandParameter>(N::CaptureColorSet),
      CommandEntry<TEditPresetCommand, TEditPresetCommandParameter>(N::EditPreset),
      CommandEntry<TShowWebsiteCommand, TShowWebsiteCommandParameter>(N::ShowWebsite),
      CommandEntry<TCheckForUpdatesCommand>(N::CheckForUpdates),
      CommandEntry<TShowAboutCommand>(N::ShowAbout),
      CommandEntry<TShowSystemInformationCommand>(N::ShowSystemInformation),
      CommandEntry<TShowPreferencesCommand>(N::ShowPreferences),
      CommandEntry<TShowKeyboardShortcutsEditorCommand>(N::ShowKeyboardShortcutsEditor),
      CommandEntry<TShowFileInformationCommand>(N::ShowFileInformation),
      CommandEntry<TPrintDocumentCommand>(N::PrintDocument),
      CommandEntry<TShowPenCalibrationCommand>(N::ShowPenCalibration),
      CommandEntry<TSendFeedbackCommand, TSendFeedbackCommandParameter>(N::SendFeedback),
      CommandEntry<TShowPresetManagerCommand>(N::ShowPresetManager),
      CommandEntry<TBackgroundToLayerCommand, TBackgroundToLayerCommandParameter>(N::BackgroundToLayer),
      CommandEntry<TExtendLayerCommand, TExtendLayerCommandParameter>(N::ExtendLayer),
      CommandEntry<TClearLayerContentCommand, TClearLayerContentCommandParameter>(N::ClearLayerContent),
      CommandEntry<TRasterizeLayerCommand, TRasterizeLayerCommandParameter>(N::RasterizeLayer),
      CommandEntry<TMirrorLayerCommand, TMirrorLayerCommandParameter>(N::MirrorLayer),
      CommandEntry<TLayerToBackgroundCommand, TLayerToBackgroundCommandParameter>(N::LayerToBackground),
      CommandEntry<TUngroupLayersCommand, TUngroupLayersCommandParameter>(N::UngroupLayers),
      CommandEntry<TLockGroupedLayerCommand, TLockGroupedLayerCommandParameter>(N::LockGroupedLayer),
      CommandEntry<TRemoveLayerImpastoCommand, TRemoveLayerImpastoCommandParameter>(N::RemoveLayerImpasto),
      CommandEntry<TSetImpastoPropertiesCommand, TSetImpastoPropertiesCommandParameter>(N::SetImpastoProperties),
      CommandEntry<TSeamCarveLayerCommand, TSeamCarveLayerCommandParameter>(N::SeamCarveLayer),
      CommandEntry<TAddGuideCommand, TAddGuideCommandParameter>(N::AddGuide),
      CommandEntry<TClearGuidesCommand, TClearGuidesCommandParameter>(N::ClearGuides),
      CommandEntry<TLockGuidesCommand, TLockGuidesCommandParameter>(N::LockGuides),
      CommandEntry<TShowGridCommand, TShowGridCommandParameter>(N::ShowGrid),
      CommandEntry<TShowImpastoCommand, TShowImpastoCommandParameter>(N::ShowImpasto),
      CommandEntry<TSetLayerVisibilityCommand, TSetLayerVisibilityCommandParameter>(N::SetLayerVisibility),
      CommandEntry<TSetLayerBlendModeCommand, TSetLayerBlendModeCommandParameter>(N::SetLayerBlendMode),
      CommandEntry<TSetLayerLockingCommand, TSetLayerLockingCommandParameter>(N::SetLayerLocking),
      CommandEntry<TSetLayerPropertiesCommand, TSetLayerPropertiesCommandParameter>(N::SetLayerProperties),
      CommandEntry<TSetLayerOpacityCommand, TSetLayerOpacityCommandParameter>(N::SetLayerOpacity),
      CommandEntry<TSetActiveLayerCommand, TSetActiveLayerCommandParameter>(N::SetActiveLayer),
      CommandEntry<TNewLayerCommand, TNewLayerCommandParameter>(N::NewLayer),
      CommandEntry<TDeleteLayerCommand, TDeleteLayerCommandParameter>(N::DeleteLayer),
      CommandEntry<TDuplicateLayerCommand, TDuplicateLayerCommandParameter>(N::DuplicateLayer),
      CommandEntry<TMoveLayerCommand, TMoveLayerCommandParameter>(N::MoveLayer),
      CommandEntry<TMergeLayerDownCommand, TMergeLayerDownCommandParameter>(N::MergeLayerDown),
      CommandEntry<TMergeVisibleLayerCommand, TMergeVisibleLayerCommandParameter>(N::MergeVisibleLayer),
      CommandEntry<TFlattenLayerCommand, TFlattenLayerCommandParameter>(N::FlattenLayer),
  };
}

// Only entries whose parameter class derives from TCommandEventsItem have a non-null Parameter.
// Commands without a parameter, or with an unrecorded one, are skipped here.
void RegisterParameters() {
  // Each recordable class is registered under the events item id derived from its command's name,
  // so the id follows from the command name.
  for (const auto& entry : CommandRegistrations())
    if (entry.Parameter) RegisterEventsItem(CommandNameToEventsItemID(entry.Name), *entry.Parameter);
}

}  // namespace

const std::vector<TCommandRegistration>& CommandRegistrations() {
  // A function-local static is built once, on the first call, and C++11 makes that initialisation
  // thread-safe. Later calls return the same vector, which lives until the program ends, so
  // pointers handed out by FindCommandRegistration stay valid.
  static const std::vector<TCommandRegistration> registrations = MakeRegistrations();
  return registrations;
}

// Linear search that compares each entry's name text with CommandName exactly, including case.
const TCommandRegistration* FindCommandRegistration(const std::string& CommandName) {
  for (const auto& entry : CommandRegistrations())
    if (CommandNameText(entry.Name) == CommandName) return &entry;
  // An unknown or empty name yields null, so callers must check before reading the entry.
  return nullptr;
}

void RegisterCommands() {
  // The registry is given the ICommand interface, the command class, the name text that requests
  // use and the factory made by CommandEntry.
  for (const auto& entry : CommandRegistrations())
    TTypesRegistry::Instance().InternalAdd(typeid(ICommand), entry.Type, CommandNameText(entry.Name), entry.Factory);
  // Parameter classes are registered after all commands, walking the table in the same order.
  RegisterParameters();
}

// Takes the same entries as the other overload, but the factories go into Container instead of the
// global types registry. Parameter classes still go through RegisterParameters, not through the
// container.
void RegisterCommands(TContainer& Container) {
  for (const auto& entry : CommandRegistrations())
    Container.RegisterFactory(typeid(ICommand), entry.Type, CommandNameText(entry.Name), entry.Factory);
  RegisterParameters();
}

}  // namespace velvorin
