#pragma once
namespace velvorin {

// Adds the brush and colours histories and their session entries to the types registry.
void RegisterPresetsHistoryTypes();

}  // namespace velvorin
