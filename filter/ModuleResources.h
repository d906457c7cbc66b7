#pragma once
// The module resource reader is shared with the program's plug-in host and compiled
// into this plug-in from its one source.
#include "pluginhost/core/ModuleResources.h"

namespace velvorin::filter {
using velvorin::MaxModuleResourcesSize;
using velvorin::TModuleResource;
using velvorin::TModuleResources;
}  // namespace velvorin::filter
