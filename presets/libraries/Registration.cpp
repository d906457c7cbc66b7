#include "presets/libraries/Registration.h"

#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/Presets.h"
#include "services/TypesRegistry.h"

namespace velvorin {

// The facade resolves only once all nine libraries are registered (brushes, document
// sizes, colour set, palettes layout, gradients and custom shapes register from their
// own folders); the presets, session and shut-down steps that use it join the program
// together with the last of them.
void RegisterPresetsLibrariesTypes() {
  TTypesRegistry::Add<ICapturedLibrary, TCapturedLibrary>().AsSingleton();
  TTypesRegistry::Add<IPaperLibrary, TPaperLibrary>().AsSingleton();
  TTypesRegistry::Add<IImagestampLibrary, TImagestampLibrary>().AsSingleton();
  TTypesRegistry::Add<IColorSetLibrary, TColorSetLibrary>().AsSingleton();
  TTypesRegistry::Add<IGradientLibrary, TGradientLibrary>().AsSingleton();
  TTypesRegistry::Add<ICustomShapeLibrary, TCustomShapeLibrary>().AsSingleton();
  TTypesRegistry::Add<IPresets, TPresets>().AsSingleton();
}

}  // namespace velvorin
