#include "services/StartupRegistration.h"

#include "services/ErrorHandler.h"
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
}

}  // namespace velvorin
