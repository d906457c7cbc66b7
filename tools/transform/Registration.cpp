#include "tools/transform/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/transform/LayerTransformTool.h"

namespace velvorin {

void RegisterTransformToolTypes() {
  TTypesRegistry::Add<ITool, TLayerTransformTool>("TLayerTransformTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TLayerTransformToolEventsExecutor>("TLayerTransformToolEventsExecutor");
  RegisterEventsItem<TLayerTransformToolEventsItem>(GetToolEventsItemType(TToolEventsID::LayerTransform));
}

}  // namespace velvorin
