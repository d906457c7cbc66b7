#include "presets/libraries/Registration.h"

#include "presets/libraries/ColorSetLibrary.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPresetsLibrariesTypes() {
  TTypesRegistry::Add<IColorSetLibrary, TColorSetLibrary>().AsSingleton();
}

}  // namespace velvorin
