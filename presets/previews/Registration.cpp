#include "presets/previews/Registration.h"

#include "presets/previews/BitmapCache.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPresetsPreviewsTypes() {
  TTypesRegistry::Add<IBitmapCache, TBitmapCache>().AsSingleton();
}

}  // namespace velvorin
