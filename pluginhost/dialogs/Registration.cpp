#include "pluginhost/dialogs/Registration.h"

#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/Factory.h"
#include "pluginhost/dialogs/PluginAboutForm.h"
#include "pluginhost/dialogs/PluginImageList.h"
#include "pluginhost/dialogs/PluginPreferencesFrame.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

void RegisterPluginDialogsTypes() {
  // One image list for every plug-in form and the controls that show glyphs and icons.
  TTypesRegistry::Add<IPluginImageList, TPluginImageList>().AsSingleton();
  TTypesRegistry::Add<IPluginFormFactory, TPluginFormFactory>().AsSingleton();
  // One block object for the host's life: its records' addresses are what plug-ins keep.
  TTypesRegistry::Add<IPluginHostBlock, TPluginDlgMgrBlockFactory>("TPluginDlgMgrBlockFactory").AsSingleton();
  // The pages plug-ins add to the preferences dialog.
  TTypesRegistry::Add<IPreferencesPlugin, TPreferencesPlugin>().AsSingleton();
  TTypesRegistry::Add<IPluginAboutForm, TPluginAboutFormAccess>();
}

}  // namespace velvorin
