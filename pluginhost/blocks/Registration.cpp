/*
 * Registers each plug-in host block factory with the types registry as an implementation of
 * IPluginHostBlock, named by its own class name and marked as a singleton. All of them share the
 * one interface, and each factory tells itself apart through the block id it reports and the
 * function table its BlockPtr returns.
 */
#include "pluginhost/blocks/Registration.h"

#include "document/fonts/interfaces/FontsManager.h"
#include "pluginhost/blocks/AreaIteratorBlock.h"
#include "pluginhost/blocks/ConvertBlock.h"
#include "pluginhost/blocks/DataAccessBlock.h"
#include "pluginhost/blocks/DialogsBlock.h"
#include "pluginhost/blocks/DocumentBlock.h"
#include "pluginhost/blocks/FontsExifBlock.h"
#include "pluginhost/blocks/LayerBlock.h"
#include "pluginhost/blocks/MemoryBlock.h"
#include "pluginhost/blocks/MenuItemBlock.h"
#include "pluginhost/blocks/NotificationDialogBlock.h"
#include "pluginhost/blocks/PixelFetcherBlock.h"
#include "pluginhost/blocks/PreferencesPageBlock.h"
#include "pluginhost/blocks/SelectionBlock.h"
#include "pluginhost/blocks/SelectionChannelBlock.h"
#include "pluginhost/blocks/SettingsStorageBlock.h"
#include "pluginhost/blocks/UIAutomationBlock.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "pluginhost/host/PluginHostBlock.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

void RegisterPluginBlocksTypes() {
  // Singleton matters for the factories whose constructors publish this into a file-level atomic
  // pointer read by their plug-in entry points. A second instance would take over that pointer,
  // and the entry points would reach whichever instance was built last.
  TTypesRegistry::Add<IPluginHostBlock, TPluginUIAutomationBlockFactory>("TPluginUIAutomationBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginDocumentBlockFactory>("TPluginDocumentBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostLayerBlockFactory>("TPluginHostLayerBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostDataAccessBlockFactory>("TPluginHostDataAccessBlockFactory")
      .AsSingleton();
  // The selection and selection channel blocks both report changes through the session: the first
  // adds SelectionChanged, the second SelectionsChanged.
  TTypesRegistry::Add<IPluginHostBlock, TPluginSelectionBlockFactory>("TPluginSelectionBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostSelectionChannelBlockFactory>(
      "TPluginHostSelectionChannelBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginAreaIteratorBlockFactory>("TPluginAreaIteratorBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostPixelFetcherBlockFactory>("TPluginHostPixelFetcherBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginConvertBlockFactory>("TPluginConvertBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginGuidesBlockFactory>("TPluginGuidesBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginMemoryBlockFactory>("TPluginMemoryBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginFontsBlockFactory>("TPluginFontsBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginExifBlockFactory>("TPluginExifBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginNotificationDialogBlockFactory>(
      "TPluginNotificationDialogBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginMenuItemBlockFactory>("TPluginMenuItemBlockFactory").AsSingleton();
  // The preferences page factory keeps only the first preferences plug-in it is given; built with
  // an empty list, its Frame calls all throw.
  TTypesRegistry::Add<IPluginHostBlock, TPluginPreferencesPageBlockFactory>("TPluginPreferencesPageBlockFactory")
      .AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginDialogsBlockFactory>("TPluginDialogsBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostFileOpenSaveBlockFactory>("TPluginHostFileOpenSaveBlockFactory")
      .AsSingleton();
  // The settings storage factory takes a file name besides the string buffer; an empty name
  // selects Plugin Settings.xml in the user data folder.
  TTypesRegistry::Add<IPluginHostBlock, TPluginSettingsStorageBlockFactory>("TPluginSettingsStorageBlockFactory")
      .AsSingleton();
}

}  // namespace velvorin
