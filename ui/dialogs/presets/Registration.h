#pragma once
namespace velvorin {

// Adds the preset manager and its import helper to the types registry.
void RegisterPresetDialogsTypes();

}  // namespace velvorin
