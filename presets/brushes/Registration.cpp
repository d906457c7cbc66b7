/*
 * Registers TBrushLibrary with TTypesRegistry as the single shared implementation of
 * IBrushLibrary.
 */
#include "presets/brushes/Registration.h"

#include "presets/brushes/BrushLibrary.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPresetsBrushesTypes() { TTypesRegistry::Add<IBrushLibrary, TBrushLibrary>().AsSingleton(); }

}  // namespace velvorin
