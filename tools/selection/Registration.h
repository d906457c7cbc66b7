#pragma once

namespace velvorin {

// Adds the selection tool, the executors of its recorded selections (2003) and moves
// (2004), and registers both events items.
void RegisterSelectionToolTypes();

}  // namespace velvorin
