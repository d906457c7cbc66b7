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
#include "services/startup/PostRelease.h"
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
  if (IsInRegistry<IPenTablet>() && IsInRegistry<IPenCalibration>()) {
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesInitTask>("TStartupShutdownDevicesInitTask");
    TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesReleaseTask>(
        "TStartupShutdownDevicesReleaseTask");
  }
}

}  // namespace velvorin
