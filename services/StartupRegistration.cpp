#include "services/StartupRegistration.h"

#include "services/EnvironmentInit.h"
#include "services/ErrorHandler.h"
#include "services/PreInit.h"
#include "services/SingleInstance.h"
#include "services/StartupShutdown.h"
#include "services/TypesRegistry.h"
#include "services/UnhandledExceptionHandler.h"

namespace velvorin {

void RegisterStartupTypes() {
  TTypesRegistry::Add<IErrorHandler, TErrorHandler>().AsSingleton();
  TTypesRegistry::Add<IUnhandledExceptionHandler, TUnhandledExceptionHandler>().AsSingleton();
  TTypesRegistry::Add<ISingleInstance, TSingleInstance>().AsSingleton();
  TTypesRegistry::Add<IStartupShutdown, TStartupShutdown>();
  // Steps join only once every collaborator they call exists; the driver names the
  // first missing one ("Task %s is not implemented").
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownPreInitTask>(
      "TStartupShutdownPreInitTask");
  TTypesRegistry::Add<IStartupShutdownTask, TStartupShutdownEnvironmentInitTask>(
      "TStartupShutdownEnvironmentInitTask");
}

}  // namespace velvorin
