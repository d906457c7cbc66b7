#pragma once

namespace velvorin {

// The preset libraries built here and the presets facade, each a singleton.
void RegisterPresetsLibrariesTypes();

}  // namespace velvorin
