/*
 * Registers the main menu's services and branch builders in the global type registry, each as a
 * singleton, so a container holds one shared instance of each. The status, command factory, menu
 * helper and plug-in helper are bound first. Then the ten branch builders are all bound to the
 * same IMenuHelperItem interface, each under its own class name.
 */
#include "ui/mainwindow/menus/Registration.h"

#include "pluginhost/host/PluginMenuItems.h"
#include "services/TypesRegistry.h"
#include "ui/mainwindow/menus/DocumentItem.h"
#include "ui/mainwindow/menus/EditItem.h"
#include "ui/mainwindow/menus/FileItem.h"
#include "ui/mainwindow/menus/FileMRUItem.h"
#include "ui/mainwindow/menus/FilterItem.h"
#include "ui/mainwindow/menus/HelpItem.h"
#include "ui/mainwindow/menus/LayerItem.h"
#include "ui/mainwindow/menus/MenuCommandFactory.h"
#include "ui/mainwindow/menus/SelectItem.h"
#include "ui/mainwindow/menus/ViewItem.h"
#include "ui/mainwindow/menus/WindowItem.h"

namespace velvorin {

namespace {

// Every builder shares the IMenuHelperItem interface, so the class name passed here is what tells
// the builders apart.
template <class TItem>
void AddBuilder(const char* ClassName) {
  TTypesRegistry::Add<IMenuHelperItem, TItem>(ClassName).AsSingleton();
}

}  // namespace

// Must run before the registry is copied into a container; the test's Build calls it first, then
// CopyInto, then Resolve.
void RegisterMainWindowMenusTypes() {
  TTypesRegistry::Add<IMenuCommandStatus, TMenuCommandStatus>().AsSingleton();
  TTypesRegistry::Add<IMenuCommandFactory, TMenuCommandFactory>().AsSingleton();
  TTypesRegistry::Add<TMenuHelper, TMenuHelper>().AsSingleton();
  TTypesRegistry::Add<TMenuHelperPlugin, TMenuHelperPlugin>().AsSingleton();
  AddBuilder<TMenuHelperFileItem>("TMenuHelperFileItem");
  AddBuilder<TMenuHelperFileMRUItem>("TMenuHelperFileMRUItem");
  AddBuilder<TMenuHelperEditItem>("TMenuHelperEditItem");
  AddBuilder<TMenuHelperDocumentItem>("TMenuHelperDocumentItem");
  AddBuilder<TMenuHelperLayerItem>("TMenuHelperLayerItem");
  AddBuilder<TMenuHelperSelectItem>("TMenuHelperSelectItem");
  AddBuilder<TMenuHelperFilterItem>("TMenuHelperFilterItem");
  AddBuilder<TMenuHelperViewItem>("TMenuHelperViewItem");
  AddBuilder<TMenuHelperWindowItem>("TMenuHelperWindowItem");
  AddBuilder<TMenuHelperHelpItem>("TMenuHelperHelpItem");
}

}  // namespace velvorin
