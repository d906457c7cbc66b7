/*
 * Registers the lasso as a singleton ITool, the executor that replays its recorded selections, and
 * the events item kind for lasso creation.
 */
#include "tools/lasso/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/lasso/LassoTool.h"

namespace velvorin {

void RegisterLassoToolTypes() {
  TTypesRegistry::Add<ITool, TLassoTool>("TLassoTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TLassoToolCreateEventsExecutor>("TLassoToolCreateEventsExecutor");
  RegisterEventsItem<TLassoToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::LassoCreate));
}

}  // namespace velvorin
