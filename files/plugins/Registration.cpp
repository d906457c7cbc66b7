/*
 * Adds the VLD reader and writer to the type registry as built-in plug-ins under their own type
 * names, each resolved as a single shared instance.
 */
#include "files/plugins/Registration.h"

#include "files/plugins/InternalPluginVLDReader.h"
#include "files/plugins/InternalPluginVLDWriter.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterFilesPluginsTypes() {
  TTypesRegistry::Add<IPluginHostInternalPlugin, TInternalPluginVLDReader>(TypeNameOf<TInternalPluginVLDReader>())
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostInternalPlugin, TInternalPluginVLDWriter>(TypeNameOf<TInternalPluginVLDWriter>())
      .AsSingleton();
}

}  // namespace velvorin
