#include "services/session/Registration.h"

#include "services/TypesRegistry.h"
#include "services/session/MostRecentlyUsed.h"
#include "services/session/Session.h"
#include "services/session/SessionStore.h"

namespace velvorin {

void RegisterServicesSessionTypes() {
  // Not shared: every user gets a store object of its own.
  TTypesRegistry::Add<ISessionStore, TSessionStore>();
  TTypesRegistry::Add<IMostRecentlyUsed, TMostRecentlyUsed>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TMostRecentlyUsedSession>("TMostRecentlyUsedSession");
}

}  // namespace velvorin
