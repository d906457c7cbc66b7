/*
 * Registers the main window's types with TTypesRegistry, each under the interface or class it is
 * resolved by. The two ISessionEntry implementations share one interface and are told apart only
 * by the names passed with them. The palettes helper is registered under its own class, so callers
 * resolve TPalettesHelper itself.
 */
#include "ui/mainwindow/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/Documents.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainFormAccess.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/mainwindow/PluginHostUserInterface.h"

namespace velvorin {

void RegisterMainWindowTypes() {
  TTypesRegistry::Add<IDocuments, TMainFormDocuments>().AsSingleton();
  TTypesRegistry::Add<IDocumentArea, TDocumentAreaAccess>();
  TTypesRegistry::Add<IFrames, TFrames>().AsSingleton();
  TTypesRegistry::Add<IDefaultPalettesFactory, TDefaultPalettesFactory>();
  TTypesRegistry::Add<TPalettesHelper, TPalettesHelper>().AsSingleton();
  TTypesRegistry::Add<IMainForm, TMainFormAccess>();
  TTypesRegistry::Add<IMainFormCreator, TMainFormCreator>();
  TTypesRegistry::Add<IPluginHostUserInterface, TPluginHostUserInterface>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TMainFormSession>("TMainFormSession");
  TTypesRegistry::Add<ISessionEntry, TOpenDocumentsSession>("TOpenDocumentsSession");
}

}  // namespace velvorin
