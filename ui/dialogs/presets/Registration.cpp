/*
 * Registers the preset dialogs' types with TTypesRegistry. Each entry ties an interface to the
 * class that provides it, and those marked AsSingleton are shared. The two session entries use the
 * same interface and are told apart by name.
 */
#include "ui/dialogs/presets/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "ui/dialogs/presets/GradientEditorForm.h"
#include "ui/dialogs/presets/ImportExportHelper.h"
#include "ui/dialogs/presets/ItemHelpers.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/presets/SavePresetForms.h"

namespace velvorin {

void RegisterPresetDialogsTypes() {
  TTypesRegistry::Add<IPresetManagerForm, TPresetManagerFormAccess>();
  // Both session entries use ISessionEntry, so each is added under its own name.
  TTypesRegistry::Add<ISessionEntry, TPresetManagerSession>("TPresetManagerSession");
  TTypesRegistry::Add<IPresetManagerImportExportHelper, TPresetManagerImportExportHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerSelectorHelper, TPresetManagerSelectorHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetDialogs, TPresetDialogs>().AsSingleton();
  TTypesRegistry::Add<IPresetSelectorFrameFactory, TPresetSelectorFrameFactory>().AsSingleton();
  TTypesRegistry::Add<IGradientEditorForm, TGradientEditorFormAccess>();
  // Every editor draws into a preview of its own.
  TTypesRegistry::Add<IGradientEditorPreview, TGradientEditorPreview>();
  TTypesRegistry::Add<IPresetManagerBrushesHelper, TPresetManagerBrushesHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerCapturedHelper, TPresetManagerCapturedHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerPaperHelper, TPresetManagerPaperHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerImagestampHelper, TPresetManagerImagestampHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerGradientHelper, TPresetManagerGradientHelper>().AsSingleton();
  TTypesRegistry::Add<IPresetManagerCustomShapeHelper, TPresetManagerCustomShapeHelper>().AsSingleton();
  // This entry takes an IPresetManagerSelectorHelper, which is registered as a singleton above, so
  // the values it loads and saves with the session are those of the one helper the preset boxes
  // use.
  TTypesRegistry::Add<ISessionEntry, TPresetManagerSelectorHelperSession>("TPresetManagerSelectorHelperSession");
}

}  // namespace velvorin
