/*
 * Registers the three error services with the type registry; the handler and the
 * unhandled-exception handler are marked AsSingleton.
 */
#include "services/errors/Registration.h"

#include "services/TypesRegistry.h"
#include "services/errors/ErrorHandler.h"
#include "services/errors/ErrorReport.h"
#include "services/errors/UnhandledExceptionHandler.h"

namespace velvorin {

void RegisterServicesErrorsTypes() {
  TTypesRegistry::Add<IErrorHandler, TErrorHandler>().AsSingleton();
  // Registered without AsSingleton.
  TTypesRegistry::Add<IErrorReport, TErrorReport>();
  TTypesRegistry::Add<IUnhandledExceptionHandler, TUnhandledExceptionHandler>().AsSingleton();
}

}  // namespace velvorin
