/*
 * Registers the selection tool as a single shared instance, the executors that replay its recorded
 * creations and moves, and the two events item classes under their tool events IDs.
 */
#include "tools/selection/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/selection/CreateEventsItem.h"
#include "tools/selection/SelectionTool.h"

namespace velvorin {

void RegisterSelectionToolTypes() {
  TTypesRegistry::Add<ITool, TSelectionTool>("TSelectionTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TSelectionToolCreateEventsExecutor>("TSelectionToolCreateEventsExecutor");
  TTypesRegistry::Add<IEventsExecutor, TSelectionToolMoveEventsExecutor>("TSelectionToolMoveEventsExecutor");
  RegisterEventsItem<TSelectionToolCreateEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionCreate));
  RegisterEventsItem<TSelectionToolMoveEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionMove));
}

}  // namespace velvorin
