#pragma once

namespace velvorin {

// Adds the lasso, the executor of its recorded selections and the item (2006).
void RegisterLassoToolTypes();

}  // namespace velvorin
