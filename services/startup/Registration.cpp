/*
 * Adds each step class to the types registry as an implementation of IStartupShutdownTask, under a
 * string equal to its class name. RegisterStartupStepTypes adds four steps, among them the
 * PostRelease shut-down step, and RegisterModuleStepTypes adds the other seventeen. A new step is
 * added with its header include here and one Add call in either function.
 */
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

namespace velvorin {

// Keeps PreInit, EnvironmentInit, TesselInit and PostRelease apart from the module steps below.
void RegisterStartupStepTypes() {
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreInitTask>(
      "TStartupShutdownPreInitTask");
  // EnvironmentInit asks for only the messenger, error handler and preferences.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownEnvironmentInitTask>(
      "TStartupShutdownEnvironmentInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownTesselInitTask>(
      "TStartupShutdownTesselInitTask");
  // A shut-down step, registered here beside the first start-up steps.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPostReleaseTask>(
      "TStartupShutdownPostReleaseTask");
}

void RegisterModuleStepTypes() {
  // Every step of the program is registered: a collaborator that cannot be made fails
  // start-up with the container's error naming it.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDefaultInitTask>("TStartupShutdownDefaultInitTask");
  // Its TInject also asks for IPaintCore and IUnhandledExceptionHandler.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPaintCoreInitTask>("TStartupShutdownPaintCoreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownFontsInitTask>("TStartupShutdownFontsInitTask");
  // Besides IPluginHost, its TInject asks for TArrayOf<IPluginHostInternalPlugin>, the list of
  // built-in plug-ins.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginInitTask>("TStartupShutdownPluginInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPluginReleaseTask>("TStartupShutdownPluginReleaseTask");
  // PresetsInit and PresetsRelease both take IPresets.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsInitTask>("TStartupShutdownPresetsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPresetsReleaseTask>(
      "TStartupShutdownPresetsReleaseTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownToolsInitTask>("TStartupShutdownToolsInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownUserInterfaceInitTask>(
      "TStartupShutdownUserInterfaceInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownUserInterfaceReleaseTask>(
      "TStartupShutdownUserInterfaceReleaseTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownSessionInitTask>("TStartupShutdownSessionInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownSessionReleaseTask>("TStartupShutdownSessionReleaseTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPostInitTask>("TStartupShutdownPostInitTask");
  // PreRelease and PostInit both take IRecoveryInformation.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreReleaseTask>("TStartupShutdownPreReleaseTask");
  // DefaultRelease also takes IStandardResources and IClipboard.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDefaultReleaseTask>("TStartupShutdownDefaultReleaseTask");
  // DevicesInit and DevicesRelease share TStartupShutdownDevicesTaskBase and so the same five
  // injected types, IPenTablet and IPenCalibration among them.
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesInitTask>("TStartupShutdownDevicesInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownDevicesReleaseTask>("TStartupShutdownDevicesReleaseTask");
}

}  // namespace velvorin
