/*
 * Registers the magic wand with the type registry and makes its recorded clicks readable and
 * replayable.
 */
#include "tools/magicwand/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/magicwand/MagicWandTool.h"

namespace velvorin {

void RegisterMagicWandToolTypes() {
  // A singleton, so every lookup shares one tool and its settings.
  TTypesRegistry::Add<ITool, TMagicWandTool>("TMagicWandTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TMagicWandToolCreateEventsExecutor>("TMagicWandToolCreateEventsExecutor");
  RegisterEventsItem<TMagicWandToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::MagicWandCreate));
}

}  // namespace velvorin
