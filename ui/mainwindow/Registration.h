#pragma once

namespace velvorin {

// The main window, its document windows, the open-documents service, the palettes'
// connection to the window, the clipboard and the window's placement entry.
void RegisterMainWindowTypes();

}  // namespace velvorin
