#pragma once
// The program side of updating.
namespace velvorin {

// Adds the update binding to TTypesRegistry; the program calls it after the session
// services.
void RegisterServicesUpdateTypes();

}  // namespace velvorin
