/*
 * Sets up and runs the program. Every subsystem's types go into the types registry before the
 * container is built, and the container must exist before the single-instance check, the clean-up
 * of leftover temporary files and the splash window. RegisterProgramTypes fills the registry in a
 * fixed order and ends with the enumeration names that preferences expose to plug-ins. ProgramMain
 * then makes the Qt application, initialises the framework and its style, and hands the arguments
 * after the program's own name to the application helper. It then builds the container, runs the
 * event loop and, after tearing down in reverse order, returns the loop's exit code.
 */
#include "app/ProgramMain.h"

#include "app/TerminationSignals.h"

#include <string>
#include <vector>

#include "commands/Registration.h"
#include "document/Registration.h"
#include "document/fonts/Registration.h"
#include "document/history/Registration.h"
#include "files/events/Registration.h"
#include "files/plugins/Registration.h"
#include "files/recovery/RecoveryInformation.h"
#include "files/recovery/Registration.h"
#include "input/Registration.h"
#include "paintcore/Registration.h"
#include "platform/Folders.h"
#include "platform/ui/LocalInstanceChannel.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/QtDisplayInformation.h"
#include "platform/ui/QtModalMonitor.h"
#include "pluginhost/host/PreferenceEnumerations.h"
#include "pluginhost/blocks/Registration.h"
#include "pluginhost/dialogs/Registration.h"
#include "pluginhost/host/Registration.h"
#include "presets/brushes/Registration.h"
#include "presets/libraries/Registration.h"
#include "presets/previews/Registration.h"
#include "presets/history/Registration.h"
#include "presets/transfer/Registration.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/TemporaryFiles.h"
#include "services/Logging.h"
#include "services/MeasurementUnit.h"
#include "services/startup/TesselInit.h"
#include "services/TransparencyGrid.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/Registration.h"
#include "services/TypesRegistry.h"
#include "services/errors/Registration.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/SingleInstance.h"
#include "services/session/Registration.h"
#include "services/startup/Registration.h"
#include "services/update/Registration.h"
#include "services/welcome/Registration.h"
#include "tessel/Logger.h"
#include "tools/Registration.h"
#include "tools/crop/CropTool.h"
#include "tools/hand/HandTool.h"
#include "tools/lasso/Registration.h"
#include "tools/magicwand/Registration.h"
#include "tools/move/Registration.h"
#include "tools/painting/brush/Registration.h"
#include "tools/painting/dropper/DropperTool.h"
#include "tools/painting/eraser/EraserTool.h"
#include "tools/painting/gradient/GradientTool.h"
#include "tools/painting/paintbucket/PaintBucketTool.h"
#include "tools/painting/stamp/StampTool.h"
#include "tools/vanishinggrid/VanishingGridTool.h"
#include "tools/playback/PlaybackTool.h"
#include "tools/rotateview/RotateViewTool.h"
#include "tools/selection/Registration.h"
#include "tools/shape/ShapeTool.h"
#include "tools/text/TextTool.h"
#include "tools/transform/Registration.h"
#include "tools/zoom/ZoomTool.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/Registration.h"
#include "workspace/interfaces/QuickInfo.h"
#include "ui/controls/interfaces/SharedResources.h"
#include "ui/dialogs/Registration.h"
#include "ui/dialogs/presets/Registration.h"
#include "ui/tooloptions/Registration.h"
#include "ui/tooloptions/brush/Registration.h"
#include "ui/mainwindow/forms/Registration.h"
#include "ui/mainwindow/menucommands/Registration.h"
#include "ui/mainwindow/menus/Registration.h"
#include "ui/mainwindow/shortcuts/Registration.h"
#include "ui/mainwindow/forms/StartupForm.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/Registration.h"
#include "ui/palettes/Registration.h"
#include "ui/palettes/custom/Registration.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {

// The enumerations whose names the enumeration preferences store, for plug-ins that
// read them as ordinals; each comes from the folder that defines it.
void RegisterPreferenceEnumerations() {
  using E = TPreferencesEntry;
  RegisterPreferenceEnumeration<TColorScheme>(E::Style);
  RegisterPreferenceEnumeration<TTesselMemoryManagerAllocator>(E::MemoryAllocator);
  RegisterPreferenceEnumeration<TMeasurementUnit>(E::DefaultUnit);
  RegisterPreferenceEnumeration<TProductUpdaterChannel>(E::UpdateChannel);
  RegisterPreferenceEnumeration<TTransparencyGridSize>(E::TransparencyGridSize);
  RegisterPreferenceEnumeration<TTransparencyGridColor>(E::TransparencyGridColor);
  RegisterPreferenceEnumeration<TQuickInfoLocation>(E::QuickInfo);
  RegisterPreferenceEnumeration<TRecoveryInterval>(E::RecoveryInterval);
  RegisterPreferenceEnumeration<TIconSet>(E::IconStyle);
}

void RegisterProgramTypes() {
  // The instance channel and the display information are registered as singletons, so every
  // resolve answers the same object; the modal monitor is registered without AsSingleton.
  TTypesRegistry::Add<IInstanceChannel, TLocalInstanceChannel>().AsSingleton();
  TTypesRegistry::Add<IModalMonitor, TModalMonitor>();
  TTypesRegistry::Add<IDisplayInformation, TQtDisplayInformation>().AsSingleton();
  // All of these registrations must be done before BuildContainer, which ProgramMain calls only
  // after this function returns.
  RegisterServicesTypes();
  RegisterServicesSessionTypes();
  RegisterServicesUpdateTypes();
  RegisterServicesWelcomeTypes();
  RegisterServicesErrorsTypes();
  RegisterStartupStepTypes();
  RegisterDocumentTypes();
  RegisterDocumentHistoryTypes();
  RegisterDocumentFontsTypes();
  RegisterPaintCoreTypes();
  RegisterFilesEventsTypes();
  RegisterFilesRecoveryTypes();
  RegisterInputTypes();
  RegisterToolsTypes();
  RegisterBrushToolTypes();
  RegisterEraserToolTypes();
  RegisterStampToolTypes();
  RegisterPlaybackToolTypes();
  RegisterDropperToolTypes();
  RegisterPaintBucketToolTypes();
  RegisterGradientToolTypes();
  RegisterHandToolTypes();
  RegisterZoomToolTypes();
  RegisterRotateViewToolTypes();
  RegisterCropToolTypes();
  RegisterPerspectiveGridToolTypes();
  RegisterSelectionToolTypes();
  RegisterMagicWandToolTypes();
  RegisterLassoToolTypes();
  RegisterMoveToolTypes();
  RegisterTransformToolTypes();
  RegisterShapeToolTypes();
  RegisterTextToolTypes();
  RegisterCommandsTypes();
  RegisterPresetsPreviewsTypes();
  RegisterPresetsLibrariesTypes();
  RegisterPresetsBrushesTypes();
  RegisterPresetsTransferTypes();
  RegisterPresetsHistoryTypes();
  RegisterPluginHostTypes();
  RegisterPluginBlocksTypes();
  RegisterPluginDialogsTypes();
  RegisterFilesPluginsTypes();
  RegisterControlsTypes();
  RegisterToolOptionsTypes();
  RegisterToolOptionsBrushTypes();
  RegisterDialogsTypes();
  RegisterPresetDialogsTypes();
  RegisterMainWindowFormsTypes();
  RegisterMainWindowShortcutsTypes();
  RegisterMainWindowMenusTypes();
  RegisterMainWindowMenuCommandsTypes();
  RegisterMainWindowTypes();
  RegisterPalettesTypes();
  RegisterCustomPalettesTypes();
  RegisterModuleStepTypes();
  // The preference enumerations are registered last, after every folder's types.
  RegisterPreferenceEnumerations();
}

void ShowStartupForm(TContainer& Container) {
  // Localization is resolved and initialised before the shared resources and the splash window are
  // made here.
  Container.Resolve<ILocalization>()->Initialize();
  // The windows' shared images and message icons, made on the main thread.
  TSharedResources::Create(Container);
  // The product name becomes both the application name and the display name that Qt uses in window
  // titles.
  QApplication::setApplicationName(QString::fromUtf8(ProductName));
  QApplication::setApplicationDisplayName(QString::fromUtf8(ProductName));
  // The state stays Starting until ProgramMain sets Finalizing after the event loop has ended.
  TApplicationHelper::SetState(TApplicationState::Starting);

  // The splash window has no parent and deletes itself when closed (WA_DeleteOnClose), so nothing
  // here keeps or frees the pointer.
  auto* splash = new TStartupForm(Container.Resolve<TContainer>());
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->show();
}

int ProgramMain(int Argc, char** Argv) {
  // The application logger replaces the engine's default one before anything logs;
  // it writes nothing until start-up configures it.
  InstallApplicationLogger();
  // Types are registered before the application object exists; the container is built from them
  // only after the framework is initialised.
  RegisterProgramTypes();

  // Every pointer and pen sample reaches the tools: strokes follow the hand exactly.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
  // The application object lives until ProgramMain returns, so the container is released and the
  // shared resources are destroyed while it still exists.
  TQtApplication application(Argc, Argv);
  // Every window is built from the control set: its framework set-up and the default
  // (dark) style come first, until start-up applies the user's scheme.
  InitializeFramework();
  InitializeFrameworkStyle();
  // The program's own name is left out: with Argc 3 the vector holds Argv[1] and Argv[2], and with
  // Argc 0 both ends are Argv, so the vector is empty.
  TApplicationHelper::SetArguments(std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc));
  TApplicationHelper::BuildContainer();
  TContainer& container = TApplicationHelper::Container();

  // Only the first copy goes on. A second copy releases the container and returns 0 before the
  // state is set, the temporary files are touched or any window shows.
  if (!container.Resolve<ISingleInstance>()->IsFirst(true)) {
    // A second copy never reaches the step that configures logging: its one line
    // goes to the debug output.
    logging::TLog::Configure({TLogMsgDestination::Console},
                             {TTesselLoggerSeverity::Error, TTesselLoggerSeverity::Warning}, {});
    TTesselLogger::Warning("There is already another instance running");
    TApplicationHelper::ReleaseContainer();
    return 0;
  }

  // Saves and recovery copies that a kill cut short left their temporary files; the
  // first copy of the program removes those whose writer is gone.
  SetTemporaryFilesJournal(PathCombine(GetUserDataFolder(), "Temporary Files"));
  // This runs only after the single-instance check, so a second copy never scans the folders of a
  // first copy that is still running.
  RemoveDeadTemporaryFiles({GetRecoveryFolder()});

  ShowStartupForm(container);
  // A termination request ends the program as closing its window does: every
  // shut-down step runs and the session is written.
  const TTerminationSignals terminationSignals([](int) { TMainForm::RequestClose(); });
  // exec returns the code the loop ended with, and ProgramMain passes it back to main.
  const int exitCode = QApplication::exec();

  // Teardown runs in the reverse order of set-up: the state turns Finalizing, the container is
  // released, then the shared resources made in ShowStartupForm are destroyed.
  TApplicationHelper::SetState(TApplicationState::Finalizing);
  TApplicationHelper::ReleaseContainer();
  TSharedResources::Destroy();
  return exitCode;
}

}  // namespace velvorin
