#pragma once
// What requests of the layer commands not built yet carry (the built ones keep
// theirs in commands/LayerStackCommands.h and LayerPropertyCommands.h). They name
// the layer by its stack index (0 = bottom), taken from the active layer of the
// document when the request is made; -1 without a document.
#include <cstdint>

#include "commands/interfaces/Command.h"
#include "document/bitmap/Mirror.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TLayerIndexCommandParameter : public TCommandParameter {
 public:
  explicit TLayerIndexCommandParameter(int32_t LayerIndex) : FLayerIndex(LayerIndex) {}
  int32_t FLayerIndex;
};

class TRemoveLayerImpastoCommandParameter : public TLayerIndexCommandParameter {
 public:
  TRemoveLayerImpastoCommandParameter(int32_t LayerIndex, bool Merge)
      : TLayerIndexCommandParameter(LayerIndex), FMerge(Merge) {}
  // Applies the relief to the pixels before removing it.
  bool FMerge;
};

class TExtendLayerCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};
class TRasterizeLayerCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};
class TUngroupLayersCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};
class TSelectLayerContentCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};

class TMirrorLayerCommandParameter : public TLayerIndexCommandParameter {
 public:
  TMirrorLayerCommandParameter(int32_t LayerIndex, TBitmapMirrorKind Kind)
      : TLayerIndexCommandParameter(LayerIndex), FKind(Kind) {}
  TBitmapMirrorKind FKind;
};

class TLayerToBackgroundCommandParameter : public TLayerIndexCommandParameter {
 public:
  TLayerToBackgroundCommandParameter(int32_t LayerIndex, TColorRGB8 FillColor)
      : TLayerIndexCommandParameter(LayerIndex), FFillColor(FillColor) {}
  // Fills what the layer leaves transparent.
  TColorRGB8 FFillColor;
};


}  // namespace velvorin
