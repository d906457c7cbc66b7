/*
 * Registers the tools registry as the ITools singleton, the typed access, event routing and
 * best-tool helpers as named singletons, and the quick-info popup under IQuickInfoFrame without
 * singleton scope.
 */
#include "tools/Registration.h"

#include "services/TypesRegistry.h"
#include "tools/BestTool.h"
#include "tools/EventHelper.h"
#include "tools/QuickInfoFrame.h"
#include "tools/Tools.h"

namespace velvorin {

void RegisterToolsTypes() {
  TTypesRegistry::Add<ITools, TTools>().AsSingleton();
  TTypesRegistry::AddNamed<TToolsHelper>().AsSingleton();
  TTypesRegistry::AddNamed<TToolsEventHelper>().AsSingleton();
  TTypesRegistry::AddNamed<TToolsHelperBestTool>().AsSingleton();
  TTypesRegistry::Add<IQuickInfoFrame, TQuickInfoFrameAccess>();
}

}  // namespace velvorin
