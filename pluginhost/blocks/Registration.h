#pragma once

namespace velvorin {

// The blocks that hand plug-ins documents, layers, pixels and selections.
void RegisterPluginBlocksTypes();

}  // namespace velvorin
