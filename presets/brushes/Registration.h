#pragma once
// The brush library's container registration.
namespace velvorin {

// Adds the brush library (a singleton under IBrushLibrary) to TTypesRegistry.
void RegisterPresetsBrushesTypes();

}  // namespace velvorin
