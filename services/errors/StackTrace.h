#pragma once
// The stack of the last exception thrown on this thread, captured where it was thrown
// (the C++ runtime's throw entry is wrapped), as lines of
// "module [0xoffset] function": module-relative offsets, so a report names the same
// code on every machine whatever the load addresses were.
#include <string>
#include <vector>

namespace velvorin {

// Lines of the last exception thrown on the calling thread; empty when none was.
std::vector<std::string> LastExceptionStack();
// Forgets the captured stack of the calling thread.
void ClearLastExceptionStack();

}  // namespace velvorin
