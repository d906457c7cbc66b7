#pragma once

namespace velvorin {

// The plug-in host service, its call services and the blocks of this folder.
void RegisterPluginHostTypes();

}  // namespace velvorin
