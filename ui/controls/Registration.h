#pragma once
// The control set's container registrations.
namespace velvorin {

// Adds the control set's services to TTypesRegistry; the program calls it at entry in
// subsystem order.
void RegisterControlsTypes();

}  // namespace velvorin
