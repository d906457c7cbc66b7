/*
 * Registers the brush tool as a singleton ITool and its events executor under IEventsExecutor,
 * both by name in the types registry. It also registers the brush events item under the brush's
 * tool events item type.
 */
#include "tools/painting/brush/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/painting/brush/BrushTool.h"

namespace velvorin {

void RegisterBrushToolTypes() {
  TTypesRegistry::Add<ITool, TBrushTool>("TBrushTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TBrushToolEventsExecutor>("TBrushToolEventsExecutor");
  RegisterEventsItem<TBrushToolEventsItem>(GetToolEventsItemType(TToolEventsID::Brush));
}

}  // namespace velvorin
