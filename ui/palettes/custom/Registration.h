#pragma once

namespace velvorin {

// The custom palettes' factory, blockable object, management helper, dialogs and
// the Window menu's "Custom Palettes..." command.
void RegisterCustomPalettesTypes();

}  // namespace velvorin
