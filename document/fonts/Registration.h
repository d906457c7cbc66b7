#pragma once
// The font engine's container registrations.
namespace velvorin {

// Adds the fonts service to TTypesRegistry; the program calls it at entry in
// subsystem order.
void RegisterDocumentFontsTypes();

}  // namespace velvorin
