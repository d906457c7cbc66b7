/*
 * Registers both transform tools with the type registry, together with each tool's events executor
 * and events item type, so that recorded transforms can be created and replayed later.
 */
#include "tools/transform/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/transform/LayerTransformTool.h"
#include "tools/transform/SelectionTransformTool.h"

namespace velvorin {

void RegisterTransformToolTypes() {
  // AsSingleton is set on the two tools only; the executors are registered without it.
  TTypesRegistry::Add<ITool, TLayerTransformTool>("TLayerTransformTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TLayerTransformToolEventsExecutor>("TLayerTransformToolEventsExecutor");
  RegisterEventsItem<TLayerTransformToolEventsItem>(GetToolEventsItemType(TToolEventsID::LayerTransform));
  TTypesRegistry::Add<ITool, TSelectionTransformTool>("TSelectionTransformTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TSelectionTransformToolEventsExecutor>("TSelectionTransformToolEventsExecutor");
  RegisterEventsItem<TSelectionTransformToolEventsItem>(GetToolEventsItemType(TToolEventsID::SelectionTransform));
}

}  // namespace velvorin
