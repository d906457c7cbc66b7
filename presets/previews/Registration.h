#pragma once
namespace velvorin {

// Adds the preview services to the types registry.
void RegisterPresetsPreviewsTypes();

}  // namespace velvorin
