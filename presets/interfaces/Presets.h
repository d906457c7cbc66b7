#pragma once
// Access to every preset library.
#include <memory>

#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/DocumentSizePresets.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

class IPresets {
 public:
  virtual ~IPresets() = default;
  virtual std::shared_ptr<IDocumentSizePresets> DocumentSizes() = 0;
  virtual std::shared_ptr<IBrushLibrary> Brushes() = 0;
  virtual std::shared_ptr<IPresetLibrary> Captured() = 0;
  virtual std::shared_ptr<IPresetLibrary> Paper() = 0;
  virtual std::shared_ptr<IPresetLibrary> Imagestamp() = 0;
  virtual std::shared_ptr<IPresetLibrary> Gradient() = 0;
  virtual std::shared_ptr<IColorSetLibrary> ColorSet() = 0;
  virtual std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() = 0;
  virtual std::shared_ptr<IPresetLibrary> CustomShape() = 0;
};

}  // namespace velvorin
