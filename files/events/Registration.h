#pragma once

namespace velvorin {

// Adds the events loader, saver and player to the types registry.
void RegisterFilesEventsTypes();

}  // namespace velvorin
