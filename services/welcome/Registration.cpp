/*
 * Registers the welcome services with the type registry: the message service and the start-up
 * sequence as singletons, and the message's start-up item and session entry under their own names.
 */
#include "services/welcome/Registration.h"

#include "services/TypesRegistry.h"
#include "services/welcome/StartupWelcome.h"
#include "services/welcome/WelcomeMessage.h"
#include "services/welcome/WelcomeMessageMessage.h"

namespace velvorin {

void RegisterServicesWelcomeTypes() {
  TTypesRegistry::Add<IWelcomeMessage, TWelcomeMessage>().AsSingleton();
  TTypesRegistry::Add<IStartupWelcome, TStartupWelcome>().AsSingleton();
  TTypesRegistry::Add<IStartupWelcomeMessage, TWelcomeMessageMessage>("TWelcomeMessageMessage");
  TTypesRegistry::Add<ISessionEntry, TWelcomeMessageSession>("TWelcomeMessageSession");
}

}  // namespace velvorin
