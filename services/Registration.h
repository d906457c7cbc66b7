#pragma once
// The application services' container registrations.
namespace velvorin {

// Adds the services of this folder to TTypesRegistry; the program calls it at entry
// in subsystem order, before those of the themed services folders.
void RegisterServicesTypes();

}  // namespace velvorin
