#pragma once

namespace velvorin {

// Adds the tools registry, the typed tool access, the input routing and the
// quick-info popup to the types registry; each tool folder registers its own tool.
void RegisterToolsTypes();

}  // namespace velvorin
