#pragma once
// The shipped arrangement of the palettes: the tools on the left of the documents; on
// the right, from top to bottom, the navigator (info beside it as a tab), the layers
// (history and selections as tabs, the tallest group) and the colours (colour set,
// brush and text as tabs; the property bar's brush button brings the brush palette
// to the front); the event log starts closed (the Window menu opens it). The build
// writes it as the default palette layout
// ("Palettes Layouts/Default.xml" of the standard folder), which the program loads
// while the user has no arrangement of their own.
//
// Threads: main thread only.
#include <functional>
#include <string>

#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TQDLDockArea;
class TFireDockControlPanel;

// The palette ids of the built-in dock palettes, in their order.
const std::vector<std::string>& DefaultDockPaletteIds();

// Docks the panels Panel finds (null: that palette is left out) in the default
// arrangement; every other panel stays as it is.
void ArrangeDefaultPalettes(TQDLDockArea& Area, const std::function<TFireDockControlPanel*(const std::string&)>& Panel);

// The default arrangement as a layout map, made on an offscreen main window of
// Width x Height with stand-in frames of every built-in dock palette.
TPalettesLayoutValues MakeDefaultPalettesLayout(int Width = 1280, int Height = 800);

}  // namespace velvorin
