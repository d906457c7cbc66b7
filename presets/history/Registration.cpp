#include "presets/history/Registration.h"

#include "presets/history/BrushHistory.h"
#include "presets/history/ColorsHistory.h"
#include "services/TypesRegistry.h"

namespace velvorin {

// Unnamed, so they serve ahead of the painting tools' stand-ins that keep no list.
void RegisterPresetsHistoryTypes() {
  TTypesRegistry::Add<IBrushHistory, TBrushHistory>().AsSingleton();
  TTypesRegistry::Add<IColorsHistory, TColorsHistory>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TBrushHistorySession>(TypeNameOf<TBrushHistorySession>());
  TTypesRegistry::Add<ISessionEntry, TColorsHistorySession>(TypeNameOf<TColorsHistorySession>());
}

}  // namespace velvorin
