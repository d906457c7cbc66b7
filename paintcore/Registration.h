#pragma once
// The paint engine's container registrations.
namespace velvorin {

// Adds the one engine (a singleton under IPaintCore) to TTypesRegistry.
void RegisterPaintCoreTypes();

}  // namespace velvorin
