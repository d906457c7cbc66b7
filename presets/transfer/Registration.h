#pragma once
namespace velvorin {

// Adds the presets transfer services to the types registry.
void RegisterPresetsTransferTypes();

}  // namespace velvorin
