#pragma once
// The built-in document plug-ins' container registrations.
namespace velvorin {

// Adds the VLD reader and writer as built-in plug-ins; the plug-in host's start-up
// step registers every one of them with its registry.
void RegisterFilesPluginsTypes();

}  // namespace velvorin
