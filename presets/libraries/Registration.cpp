/*
 * Registers each preset library implementation built in this folder, and the presets facade, as a
 * singleton in the types registry. Every resolution of one of these interfaces therefore yields
 * the same object.
 */
#include "presets/libraries/Registration.h"

#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/DocumentSizePresets.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PalettesLayoutLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/Presets.h"
#include "services/TypesRegistry.h"

namespace velvorin {

// The facade resolves once the brush library (registered from its own folder) is
// there too.
void RegisterPresetsLibrariesTypes() {
  TTypesRegistry::Add<ICapturedLibrary, TCapturedLibrary>().AsSingleton();
  TTypesRegistry::Add<IPaperLibrary, TPaperLibrary>().AsSingleton();
  TTypesRegistry::Add<IImagestampLibrary, TImagestampLibrary>().AsSingleton();
  TTypesRegistry::Add<IColorSetLibrary, TColorSetLibrary>().AsSingleton();
  TTypesRegistry::Add<IGradientLibrary, TGradientLibrary>().AsSingleton();
  TTypesRegistry::Add<ICustomShapeLibrary, TCustomShapeLibrary>().AsSingleton();
  TTypesRegistry::Add<IPalettesLayoutLibrary, TPalettesLayoutLibrary>().AsSingleton();
  TTypesRegistry::Add<IDocumentSizePresets, TDocumentSizePresets>().AsSingleton();
  // The facade's constructor takes all nine libraries, including IBrushLibrary, which is not added
  // in this function.
  TTypesRegistry::Add<IPresets, TPresets>().AsSingleton();
}

}  // namespace velvorin
