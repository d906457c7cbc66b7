#pragma once
// Access to every preset library: tools, panels, dialogs, recordings and plug-in
// code reach the one shared instance of each library through this facade.
#include <memory>

#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/DocumentSizePresets.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "presets/interfaces/PaperLibrary.h"

namespace velvorin {

class IPresets {
 public:
  virtual ~IPresets() = default;
  virtual std::shared_ptr<IDocumentSizePresets> DocumentSizes() = 0;
  virtual std::shared_ptr<IBrushLibrary> Brushes() = 0;
  virtual std::shared_ptr<ICapturedLibrary> Captured() = 0;
  virtual std::shared_ptr<IPaperLibrary> Paper() = 0;
  virtual std::shared_ptr<IImagestampLibrary> Imagestamp() = 0;
  virtual std::shared_ptr<IGradientLibrary> Gradient() = 0;
  virtual std::shared_ptr<IColorSetLibrary> ColorSet() = 0;
  virtual std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() = 0;
  virtual std::shared_ptr<ICustomShapeLibrary> CustomShape() = 0;
};

}  // namespace velvorin
