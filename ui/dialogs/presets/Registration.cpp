#include "ui/dialogs/presets/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/dialogs/presets/PresetManagerForm.h"

namespace velvorin {

void RegisterPresetDialogsTypes() {
  TTypesRegistry::Add<IPresetManagerForm, TPresetManagerFormAccess>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerImportExportHelper, TPresetManagerImportExportHelper>().AsSingleton();
}

}  // namespace velvorin
