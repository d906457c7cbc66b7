/*
 * Registers the bitmap cache and the preset preview service in the types registry, each as a
 * single shared instance.
 */
#include "presets/previews/Registration.h"

#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPresetsPreviewsTypes() {
  TTypesRegistry::Add<IBitmapCache, TBitmapCache>().AsSingleton();
  TTypesRegistry::Add<IPresetPreview, TPresetPreview>().AsSingleton();
}

}  // namespace velvorin
