#pragma once
// The dialogs' container registrations.
namespace velvorin {

// Adds the dialogs' services to TTypesRegistry; the program calls it at entry in
// subsystem order.
void RegisterDialogsTypes();

}  // namespace velvorin
