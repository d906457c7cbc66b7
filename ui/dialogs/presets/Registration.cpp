#include "ui/dialogs/presets/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/presets/SavePresetForms.h"

namespace velvorin {

void RegisterPresetDialogsTypes() {
  TTypesRegistry::Add<IPresetManagerForm, TPresetManagerFormAccess>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerImportExportHelper, TPresetManagerImportExportHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerSelectorHelper, TPresetManagerSelectorHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetDialogs, TPresetDialogs>().AsSingleton();
  TTypesRegistry::Add<IPresetSelectorFrameFactory, TPresetSelectorFrameFactory>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TPresetManagerSelectorHelperSession>("TPresetManagerSelectorHelperSession");
}

}  // namespace velvorin
