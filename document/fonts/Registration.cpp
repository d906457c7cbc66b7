/*
 * Binds IFontsManager to TFontsManager in the types registry, one instance shared by all.
 */
#include "document/fonts/Registration.h"

#include "document/fonts/FontsManager.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterDocumentFontsTypes() { TTypesRegistry::Add<IFontsManager, TFontsManager>().AsSingleton(); }

}  // namespace velvorin
