#pragma once

namespace velvorin {

// The palette manager, the palettes guard, the current colours and every palette's
// frame factory, access object and blockable-palette object.
void RegisterPalettesTypes();

}  // namespace velvorin
