#pragma once

namespace velvorin {

// Adds the command factory, the replay executor, the selection validator, every
// command under its name and every recordable parameter class under its events item
// id.
void RegisterCommandsTypes();

}  // namespace velvorin
