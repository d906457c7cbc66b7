#pragma once
// The welcome message and the sequence of messages shown after start-up.
namespace velvorin {

// Adds the welcome services to TTypesRegistry; the program calls it after the update
// binding.
void RegisterServicesWelcomeTypes();

}  // namespace velvorin
