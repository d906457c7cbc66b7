/*
 * Registers the menu command rows of the catalogue, layer, view and file tables with the types
 * registry. It then registers the file dialogs, their helper, the save helper and the command-line
 * processor, each as a singleton.
 */
#include "ui/mainwindow/menucommands/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/menucommands/CommandLineProcessor.h"
#include "ui/mainwindow/menucommands/FileDialogs.h"
#include "ui/mainwindow/menucommands/MenuCommandTable.h"
#include "ui/mainwindow/menucommands/SaveDocumentHelper.h"

namespace velvorin {

void RegisterMainWindowMenuCommandsTypes() {
  RegisterMenuCommandRows(CatalogueMenuCommands());
  RegisterMenuCommandRows(LayerMenuCommands());
  RegisterMenuCommandRows(ViewMenuCommands());
  RegisterMenuCommandRows(FileMenuCommands());
  // The two helpers are registered under their own class, so consumers such as the save helper's
  // constructor resolve them by class rather than by an interface.
  TTypesRegistry::Add<IFileDialogs, TFileDialogs>().AsSingleton();
  TTypesRegistry::Add<TFileDialogsHelper, TFileDialogsHelper>().AsSingleton();
  TTypesRegistry::Add<TSaveDocumentHelper, TSaveDocumentHelper>().AsSingleton();
  TTypesRegistry::Add<ICommandLineProcessor, TCommandLineProcessor>().AsSingleton();
}

}  // namespace velvorin
