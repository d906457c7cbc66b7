#pragma once
// User-defined palettes, one frame per stored custom palette.
#include <vector>

namespace velvorin {

class TQDLDockFrame;

class ICustomPalettesFactory {
 public:
  virtual ~ICustomPalettesFactory() = default;
  // New frames, one per stored custom palette; the caller owns them.
  virtual std::vector<TQDLDockFrame*> CreateAll() = 0;
};

// A custom palette frame: deleting it removes its stored file.
class ICustomPalette {
 public:
  virtual ~ICustomPalette() = default;
  virtual void Delete() = 0;
};

}  // namespace velvorin
