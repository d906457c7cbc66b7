#pragma once
// The application services' container registrations.
namespace velvorin {

// Adds the services of this folder to TTypesRegistry; the program calls it at entry
// in subsystem order.
void RegisterServicesTypes();

// The start-up and shut-down steps whose collaborators other libraries register (the
// paint engine, the fonts manager, the plug-in host, the presets); the program calls it after
// those libraries have registered theirs.
void RegisterModuleStepTypes();

}  // namespace velvorin
