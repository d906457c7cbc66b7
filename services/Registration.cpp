#include "services/Registration.h"

#include "services/Check.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/SingleInstance.h"
#include "services/StandardResources.h"
#include "services/Startup.h"
#include "services/StartupShutdown.h"
#include "services/SystemInformation.h"
#include "services/TypesRegistry.h"
#include "services/UserInteraction.h"

namespace velvorin {

void RegisterServicesTypes() {
  TTypesRegistry::Add<IMessenger, TMessenger>().AsSingleton();
  TTypesRegistry::Add<IPreferences, TPreferences>().AsSingleton();
  TTypesRegistry::Add<IStartupPreferences, TStartupPreferences>().AsSingleton();
  TTypesRegistry::Add<ILocalization, TLocalization>().AsSingleton();

  // The program skeleton: single instance and the start-up driver; its steps come
  // from services/startup.
  TTypesRegistry::Add<ISingleInstance, TSingleInstance>().AsSingleton();
  TTypesRegistry::Add<IStartupShutdown, TStartupShutdown>();

  // The engine's one memory manager, as its own service.
  TTypesRegistry::Add<TTesselMemoryManager, TTesselMemoryManager>().AsSingleton();
  TTypesRegistry::Add<ICheck, TCheck>();
  TTypesRegistry::Add<IStandardResources, TStandardResources>().AsSingleton();
  // Their windows come from the user interface (IDialogBoxes, IModalMonitor).
  TTypesRegistry::Add<IDialogs, TDialogs>().AsSingleton();
  TTypesRegistry::Add<IUserInteraction, TUserInteraction>().AsSingleton();
  TTypesRegistry::Add<ISystemInformation, TSystemInformation>();
}

}  // namespace velvorin
