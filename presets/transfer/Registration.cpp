#include "presets/transfer/Registration.h"

#include "presets/transfer/PresetsMigrator.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterPresetsTransferTypes() {
  // Not shared: the start-up step holds the one it is given.
  TTypesRegistry::Add<IPresetsMigrator, TPresetsMigrator>();
}

}  // namespace velvorin
