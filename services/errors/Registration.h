#pragma once
// Error handling and error reports.
namespace velvorin {

// Adds the error handler, the error report and the handler of unhandled exceptions
// to TTypesRegistry.
void RegisterServicesErrorsTypes();

}  // namespace velvorin
