#pragma once
// How the palettes of later parts of the program reach the main window: each palette
// folder registers a frame factory under its frame class name ("TLayersFrame"), and the
// default palettes factory makes the frames of the names it knows, in its fixed order,
// leaving out every name nothing registered yet.
#include <memory>
#include <vector>

class QWidget;

namespace velvorin {

class TQDLDockFrame;

// Makes one palette frame (no owner; the caller takes it over).
class IPaletteFrameFactory {
 public:
  virtual ~IPaletteFrameFactory() = default;
  virtual TQDLDockFrame* Create() = 0;
};

class IDefaultPalettesFactory {
 public:
  virtual ~IDefaultPalettesFactory() = default;
  // New frames of the built-in palettes, in their fixed order; the caller owns them.
  virtual std::vector<TQDLDockFrame*> CreateAll() = 0;
};

// The frame shown in the quick-access place of the tool-options bar; null until one
// is registered.
class IQuickAccessPaletteFactory {
 public:
  virtual ~IQuickAccessPaletteFactory() = default;
  virtual QWidget* CreateIt() = 0;
};

}  // namespace velvorin
