#pragma once

namespace velvorin {

// Adds the move tool, the executors of its recorded layer (2000), guide (2001) and
// selected-pixels (2002) moves, and registers the three items.
void RegisterMoveToolTypes();

}  // namespace velvorin
