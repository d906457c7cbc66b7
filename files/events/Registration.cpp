#include "files/events/Registration.h"

#include "files/events/Loader.h"
#include "files/events/Player.h"
#include "files/events/Saver.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterFilesEventsTypes() {
  // Not singletons: every command gets objects of its own.
  TTypesRegistry::Add<IEventsLoader, TEventsLoader>();
  TTypesRegistry::Add<IEventsSaver, TEventsSaver>();
  TTypesRegistry::Add<IEventsPlayer, TEventsPlayer>();
}

}  // namespace velvorin
