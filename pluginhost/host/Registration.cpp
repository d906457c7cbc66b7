/*
 * Registers the plug-in host, its per-call services and the two block factories with the types
 * registry, each marked AsSingleton. TPluginHostUndo and TPluginHostSelection receive the session
 * and undo service through their TInject lists, so the order of these lines does not decide what
 * they get.
 */
#include "pluginhost/host/Registration.h"

#include "document/DocumentData.h"
#include "pluginhost/host/PluginHost.h"
#include "pluginhost/host/PluginHostBlock.h"
#include "pluginhost/host/PluginHostFilterData.h"
#include "pluginhost/host/PluginHostSelection.h"
#include "pluginhost/host/PluginHostSession.h"
#include "pluginhost/host/PluginHostStringBuffer.h"
#include "pluginhost/host/PluginHostUndo.h"
#include "pluginhost/host/PluginLanguageBlock.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

void RegisterPluginHostTypes() {
  TTypesRegistry::Add<IPluginHost, TPluginHost>().AsSingleton();
  TTypesRegistry::Add<IPluginHostSession, TPluginHostSession>().AsSingleton();
  TTypesRegistry::Add<IPluginHostUndo, TPluginHostUndo>().AsSingleton();
  TTypesRegistry::Add<IPluginHostSelection, TPluginHostSelection>().AsSingleton();
  TTypesRegistry::Add<IPluginHostFilterData, TPluginHostFilterData>().AsSingleton();
  TTypesRegistry::Add<IPluginHostStringBuffer, TPluginHostStringBuffer>().AsSingleton();
  // TPluginMenuItems has no interface and is registered under its own type.
  TTypesRegistry::Add<TPluginMenuItems, TPluginMenuItems>().AsSingleton();
  TTypesRegistry::Add<IPluginHostBlockHelper, TPluginHostBlockHelper>().AsSingleton();
  // Both block factories are registered under IPluginHostBlock, so the name strings given here are
  // what tell them apart.
  TTypesRegistry::Add<IPluginHostBlock, TPluginHostBlockFactory>("TPluginHostBlockFactory").AsSingleton();
  TTypesRegistry::Add<IPluginHostBlock, TPluginLanguageBlockFactory>("TPluginLanguageBlockFactory").AsSingleton();
}

}  // namespace velvorin
