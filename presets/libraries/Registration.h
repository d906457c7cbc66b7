#pragma once
namespace velvorin {

// Adds the preset libraries' implementations to the types registry.
void RegisterPresetsLibrariesTypes();

}  // namespace velvorin
