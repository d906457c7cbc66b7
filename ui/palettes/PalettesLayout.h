#pragma once
// Palette layouts as a flat map of text keys to text values: which palettes are docked
// where, in which split, tab and auto-hide groups, with which sizes, which floating
// windows exist where on the screen and which tab of each group is in front. The same
// map is what the palette layout library keeps as the active layout and in layout
// files.
//
// Keys: "RootPanel"; "CentralPanel.ID" ("CentralPanel") and "CentralPanel.Parent";
// per control panel "Panel%d." ID, Width, Height, Parent, Owner, Floating, Last,
// Active; per layout panel "Layout%d." ID, Width, Height, Parent, Type ("Split",
// "Tabbed", "AutoHide", "Document", "DocumentTabbed"), Horizontal, DockArea (0 left,
// 1 right, 2 top, 3 bottom), Children%d; per floating window "Window%d." Type
// ("Window"), Width, Height, Visible, RootPanel, Left, Top, Right, Bottom.
// Numbered families are written from 0 without gaps and read until the first gap,
// both up to MaxLayoutEntries; what lies beyond is logged, never silently dropped.
// Sizes are written in the C locale and read accepting "." or "," as the separator.
//
// Threads: main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TQDLDockArea;

// The shared bound of every numbered family (panels, layouts, windows, children).
constexpr int MaxLayoutEntries = 256;

class TPalettesDockAreaSaver {
 public:
  explicit TPalettesDockAreaSaver(TQDLDockArea* DockArea) : FDockArea(DockArea) {}
  // False for a null map; the map is not cleared first.
  bool SaveTo(TPalettesLayoutValues* Values);

 private:
  TQDLDockArea* FDockArea;
};

class TPalettesDockAreaLoader {
 public:
  explicit TPalettesDockAreaLoader(TQDLDockArea* DockArea) : FDockArea(DockArea) {}
  // False, with the layout as it was, for a null or empty map or one that does not
  // describe a sound layout. Palettes the map does not name end up closed.
  bool LoadFrom(const TPalettesLayoutValues* Values);

 private:
  TQDLDockArea* FDockArea;
};

// One frame of the property bar strip (the tool options, the button bar) as a layout
// keeps it: its palette id and whether it is shown.
struct TBarPanelState {
  std::string ID;
  bool Visible = true;
  friend bool operator==(const TBarPanelState&, const TBarPanelState&) = default;
};

// The strip is one dock along the top: "BarDock0." Zone ("Top"), Top, Left; each frame
// "BarPanel%d." Owner ("BarDock0"), ID, Visible, in the strip's order.
class TPalettesBarAreaSaver {
 public:
  explicit TPalettesBarAreaSaver(std::vector<TBarPanelState> Panels) : FPanels(std::move(Panels)) {}
  bool SaveTo(TPalettesLayoutValues* Values);

 private:
  std::vector<TBarPanelState> FPanels;
};

class TPalettesBarAreaLoader {
 public:
  // PropertyBarIds: the ids of the property-bar palettes there are.
  explicit TPalettesBarAreaLoader(std::set<std::string> PropertyBarIds) : FIds(std::move(PropertyBarIds)) {}
  // The state of every property-bar palette: those the map names as it says, the rest
  // hidden. A map without a strip (written before the strip was kept) gives no states,
  // and the strip stays as it is. False for a panel naming no property-bar palette.
  bool LoadFrom(const TPalettesLayoutValues* Values, std::vector<TBarPanelState>& States);

 private:
  std::set<std::string> FIds;
};

// A size as the map stores it; 0 for a text that is no number.
std::string LayoutSizeText(double Value);
double ReadLayoutSize(const std::string& Text);

}  // namespace velvorin
