/*
 * Registers the update types; the library binding and the updater are singletons, so every
 * resolver shares one updater and its busy counter, and the session entry is added under its own
 * name.
 */
#include "services/update/Registration.h"

#include "services/TypesRegistry.h"
#include "services/update/KVRLibrary.h"
#include "services/update/ProductUpdater.h"
#include "services/update/ProductUpdaterConfiguration.h"

namespace velvorin {

void RegisterServicesUpdateTypes() {
  // Update.so is bound on first use.
  TTypesRegistry::Add<IKVRLibrary, TKVRLibrary>().AsSingleton();
  TTypesRegistry::Add<IProductUpdaterConfiguration, TProductUpdaterConfiguration>();
  TTypesRegistry::Add<IProductUpdater, TProductUpdater>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TProductUpdaterSession>("TProductUpdaterSession");
}

}  // namespace velvorin
