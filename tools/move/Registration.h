#pragma once

namespace velvorin {

// Adds the move tool, the executors of its recorded layer (2000) and guide (2001)
// moves, and registers both items.
void RegisterMoveToolTypes();

}  // namespace velvorin
