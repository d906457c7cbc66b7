#include "services/Registration.h"

#include "services/Check.h"
#include "services/DefaultInit.h"
#include "services/Dialogs.h"
#include "services/EnvironmentInit.h"
#include "services/ErrorHandler.h"
#include "services/ErrorReport.h"
#include "services/StartupWelcome.h"
#include "services/WelcomeMessageMessage.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/MostRecentlyUsed.h"
#include "services/FontsInit.h"
#include "services/PaintCoreInit.h"
#include "services/PluginInit.h"
#include "services/PluginRelease.h"
#include "services/PostRelease.h"
#include "services/PreInit.h"
#include "services/PresetsInit.h"
#include "services/PresetsRelease.h"
#include "services/ProductUpdater.h"
#include "services/WelcomeMessage.h"
#include "services/Preferences.h"
#include "services/Session.h"
#include "services/SessionStore.h"
#include "services/SingleInstance.h"
#include "services/StandardResources.h"
#include "services/Startup.h"
#include "services/StartupShutdown.h"
#include "services/SystemInformation.h"
#include "services/TesselInit.h"
#include "services/TypesRegistry.h"
#include "services/UnhandledExceptionHandler.h"
#include "services/UserInteraction.h"

namespace velvorin {

void RegisterServicesTypes() {
  TTypesRegistry::Add<IMessenger, TMessenger>().AsSingleton();
  TTypesRegistry::Add<IPreferences, TPreferences>().AsSingleton();
  TTypesRegistry::Add<IStartupPreferences, TStartupPreferences>().AsSingleton();
  // Not shared: every user gets a store object of its own.
  TTypesRegistry::Add<ISessionStore, TSessionStore>();
  TTypesRegistry::Add<ILocalization, TLocalization>().AsSingleton();
  TTypesRegistry::Add<IMostRecentlyUsed, TMostRecentlyUsed>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TMostRecentlyUsedSession>("TMostRecentlyUsedSession");

  // The program side of updating: Update.so is bound on first use.
  TTypesRegistry::Add<IKVRLibrary, TKVRLibrary>().AsSingleton();
  TTypesRegistry::Add<IProductUpdaterConfiguration, TProductUpdaterConfiguration>();
  TTypesRegistry::Add<IProductUpdater, TProductUpdater>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TProductUpdaterSession>("TProductUpdaterSession");
  TTypesRegistry::Add<IWelcomeMessage, TWelcomeMessage>().AsSingleton();
  TTypesRegistry::Add<IStartupWelcome, TStartupWelcome>().AsSingleton();
  TTypesRegistry::Add<IStartupWelcomeMessage, TWelcomeMessageMessage>("TWelcomeMessageMessage");
  TTypesRegistry::Add<ISessionEntry, TWelcomeMessageSession>("TWelcomeMessageSession");

  // The program skeleton: error handling, single instance, the start-up driver and
  // those of its steps whose collaborators all exist.
  TTypesRegistry::Add<IErrorHandler, TErrorHandler>().AsSingleton();
  TTypesRegistry::Add<IErrorReport, TErrorReport>();
  TTypesRegistry::Add<IUnhandledExceptionHandler, TUnhandledExceptionHandler>().AsSingleton();
  TTypesRegistry::Add<ISingleInstance, TSingleInstance>().AsSingleton();
  TTypesRegistry::Add<IStartupShutdown, TStartupShutdown>();
  // Steps join only once every collaborator they call exists; the driver names the
  // first missing one ("Task %s is not implemented").
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreInitTask>(
      "TStartupShutdownPreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownEnvironmentInitTask>(
      "TStartupShutdownEnvironmentInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownTesselInitTask>(
      "TStartupShutdownTesselInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPostReleaseTask>(
      "TStartupShutdownPostReleaseTask");

  // The engine's one memory manager, as its own service.
  TTypesRegistry::Add<TTesselMemoryManager, TTesselMemoryManager>().AsSingleton();
  TTypesRegistry::Add<ICheck, TCheck>();
  TTypesRegistry::Add<IStandardResources, TStandardResources>().AsSingleton();
  // Their windows come from the user interface (IDialogBoxes, IModalMonitor).
  TTypesRegistry::Add<IDialogs, TDialogs>().AsSingleton();
  TTypesRegistry::Add<IUserInteraction, TUserInteraction>().AsSingleton();
  TTypesRegistry::Add<ISystemInformation, TSystemInformation>();
}

void RegisterModuleStepTypes() {
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDefaultInitTask>("TStartupShutdownDefaultInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPaintCoreInitTask>("TStartupShutdownPaintCoreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownFontsInitTask>("TStartupShutdownFontsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginInitTask>("TStartupShutdownPluginInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginReleaseTask>("TStartupShutdownPluginReleaseTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsInitTask>("TStartupShutdownPresetsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsReleaseTask>(
      "TStartupShutdownPresetsReleaseTask");
}

}  // namespace velvorin
