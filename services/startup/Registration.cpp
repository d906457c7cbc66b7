#include "services/startup/Registration.h"

#include "services/TypesRegistry.h"
#include "services/startup/DefaultInit.h"
#include "services/startup/DevicesInit.h"
#include "services/startup/DevicesRelease.h"
#include "services/startup/EnvironmentInit.h"
#include "services/startup/FontsInit.h"
#include "services/startup/PaintCoreInit.h"
#include "services/startup/PluginInit.h"
#include "services/startup/PluginRelease.h"
#include "services/startup/PostInit.h"
#include "services/startup/PostRelease.h"
#include "services/startup/DefaultRelease.h"
#include "services/startup/PreRelease.h"
#include "services/startup/SessionInit.h"
#include "services/startup/SessionRelease.h"
#include "services/startup/UserInterfaceInit.h"
#include "services/startup/UserInterfaceRelease.h"
#include "services/startup/PreInit.h"
#include "services/startup/PresetsInit.h"
#include "services/startup/PresetsRelease.h"
#include "services/startup/TesselInit.h"
#include "services/startup/ToolsInit.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/Frames.h"

namespace velvorin {

namespace {
// Whether some library registered an implementation of TService.
template <class TService>
bool IsInRegistry() {
  const TTypesRegistry& registry = TTypesRegistry::Instance();
  for (int i = 0; i < registry.Count(); ++i)
    if (registry.GetItem(i).ServiceType == typeid(TService)) return true;
  return false;
}
}  // namespace

void RegisterStartupStepTypes() {
  // Steps join only once every collaborator they call exists; the driver names the
  // first missing one ("Task %s is not implemented").
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreInitTask>(
      "TStartupShutdownPreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownEnvironmentInitTask>(
      "TStartupShutdownEnvironmentInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownTesselInitTask>(
      "TStartupShutdownTesselInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPostReleaseTask>(
      "TStartupShutdownPostReleaseTask");
}

void RegisterModuleStepTypes() {
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDefaultInitTask>("TStartupShutdownDefaultInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPaintCoreInitTask>("TStartupShutdownPaintCoreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownFontsInitTask>("TStartupShutdownFontsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginInitTask>("TStartupShutdownPluginInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginReleaseTask>("TStartupShutdownPluginReleaseTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsInitTask>("TStartupShutdownPresetsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsReleaseTask>(
      "TStartupShutdownPresetsReleaseTask");
  // The tools work on document windows: the step joins once the main window registers
  // them and its palettes' refresh.
  if (IsInRegistry<ITools>() && IsInRegistry<IDocuments>() && IsInRegistry<IFrames>())
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownToolsInitTask>("TStartupShutdownToolsInitTask");
  // The windows' steps join once the main window's folder registers the palettes, the
  // frames and the clipboard, and the control set its settings.
  if (IsInRegistry<IPalettes>() && IsInRegistry<IFrames>() && IsInRegistry<IControlSet>() &&
      IsInRegistry<IKeyboardShortcuts>()) {
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownUserInterfaceInitTask>(
        "TStartupShutdownUserInterfaceInitTask");
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownUserInterfaceReleaseTask>(
        "TStartupShutdownUserInterfaceReleaseTask");
  }
  if (IsInRegistry<IPalettes>() && IsInRegistry<ITools>() && IsInRegistry<IPresets>()) {
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownSessionInitTask>("TStartupShutdownSessionInitTask");
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownSessionReleaseTask>(
        "TStartupShutdownSessionReleaseTask");
  }
  if (IsInRegistry<IProductUpdater>() && IsInRegistry<IRecoveryInformation>()) {
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPostInitTask>("TStartupShutdownPostInitTask");
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreReleaseTask>("TStartupShutdownPreReleaseTask");
  }
  if (IsInRegistry<IClipboard>())
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDefaultReleaseTask>(
        "TStartupShutdownDefaultReleaseTask");
  if (IsInRegistry<IPenTablet>() && IsInRegistry<IPenCalibration>()) {
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesInitTask>("TStartupShutdownDevicesInitTask");
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesReleaseTask>(
        "TStartupShutdownDevicesReleaseTask");
  }
}

}  // namespace velvorin
