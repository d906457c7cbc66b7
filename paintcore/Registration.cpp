/*
 * Registers the engine so that every request for IPaintCore gets the same TPaintCore instance.
 */
#include "paintcore/Registration.h"

#include "paintcore/PaintCore.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPaintCoreTypes() { TTypesRegistry::Add<IPaintCore, TPaintCore>().AsSingleton(); }

}  // namespace velvorin
