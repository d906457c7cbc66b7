#pragma once

namespace velvorin {

// Adds the magic wand, the executor of its recorded selections and the item (2005).
void RegisterMagicWandToolTypes();

}  // namespace velvorin
