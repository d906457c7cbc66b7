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
class TQDLDockFrame;
class TQDLPropertyBarArea;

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

// The property bar area: per dock "BarDock%d." Zone ("Top" or "Floating"), Top, Left
// (its screen position); per bar "BarPanel%d." Owner (its dock's stem), ID, Visible, in
// dock order and each dock's order. The top dock comes first.
class TPalettesBarAreaSaver {
 public:
  explicit TPalettesBarAreaSaver(TQDLPropertyBarArea* BarArea) : FBarArea(BarArea) {}
  // False for a null map. Throws std::invalid_argument for a bar without ID.
  bool SaveTo(TPalettesLayoutValues* Values);

 private:
  TQDLPropertyBarArea* FBarArea;
};

class TPalettesBarAreaLoader {
 public:
  // BarFrames: the property-bar palettes there are, by id.
  TPalettesBarAreaLoader(TQDLPropertyBarArea* BarArea, std::map<std::string, TQDLDockFrame*> BarFrames)
      : FBarArea(BarArea), FBarFrames(std::move(BarFrames)) {}
  // Rebuilds the docks and bars the map names; bars it does not name are left out. A
  // map without bar docks (written before they were kept) leaves the area as it is.
  // False, with the area as it was, for a null or empty map or a bar naming no
  // property-bar palette.
  bool LoadFrom(const TPalettesLayoutValues* Values);

 private:
  TQDLPropertyBarArea* FBarArea;
  std::map<std::string, TQDLDockFrame*> FBarFrames;
};

// A size as the map stores it; 0 for a text that is no number.
std::string LayoutSizeText(double Value);
double ReadLayoutSize(const std::string& Text);

}  // namespace velvorin
