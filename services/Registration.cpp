#include "services/Registration.h"

#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/MostRecentlyUsed.h"
#include "services/Preferences.h"
#include "services/Session.h"
#include "services/SessionStore.h"
#include "services/Startup.h"
#include "services/TypesRegistry.h"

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
}

}  // namespace velvorin
