#pragma once
// What requests of the layer commands carry. Most name the layer by its stack index
// (0 = bottom), taken from the active layer of the document when the request is
// made; -1 without a document.
#include <cstdint>

#include "commands/interfaces/Command.h"
#include "document/bitmap/Mirror.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TLayerIndexCommandParameter : public TCommandParameter {
 public:
  explicit TLayerIndexCommandParameter(int32_t LayerIndex) : LayerIndex(LayerIndex) {}
  int32_t LayerIndex;
};

class TDeleteLayerCommandParameter : public TLayerIndexCommandParameter {
 public:
  TDeleteLayerCommandParameter(int32_t LayerIndex, bool DeleteGrouped)
      : TLayerIndexCommandParameter(LayerIndex), DeleteGrouped(DeleteGrouped) {}
  // A group goes with its member layers.
  bool DeleteGrouped;
};

class TRemoveLayerImpastoCommandParameter : public TLayerIndexCommandParameter {
 public:
  TRemoveLayerImpastoCommandParameter(int32_t LayerIndex, bool Merge)
      : TLayerIndexCommandParameter(LayerIndex), Merge(Merge) {}
  // Applies the relief to the pixels before removing it.
  bool Merge;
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
class TMergeLayerDownCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};
class TMergeVisibleLayerCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};
class TSelectLayerContentCommandParameter : public TLayerIndexCommandParameter {
  using TLayerIndexCommandParameter::TLayerIndexCommandParameter;
};

enum class TMoveLayerDirection : uint8_t { Unknown, SendBackward, BringForward, SendToBack, BringToFront };

class TMoveLayerCommandParameter : public TLayerIndexCommandParameter {
 public:
  TMoveLayerCommandParameter(int32_t LayerIndex, TMoveLayerDirection Direction)
      : TLayerIndexCommandParameter(LayerIndex), Direction(Direction) {}
  TMoveLayerDirection Direction;
};

class TMirrorLayerCommandParameter : public TLayerIndexCommandParameter {
 public:
  TMirrorLayerCommandParameter(int32_t LayerIndex, TBitmapMirrorKind Kind)
      : TLayerIndexCommandParameter(LayerIndex), Kind(Kind) {}
  TBitmapMirrorKind Kind;
};

class TLayerToBackgroundCommandParameter : public TLayerIndexCommandParameter {
 public:
  TLayerToBackgroundCommandParameter(int32_t LayerIndex, TColorRGB8 FillColor)
      : TLayerIndexCommandParameter(LayerIndex), FillColor(FillColor) {}
  // Fills what the layer leaves transparent.
  TColorRGB8 FillColor;
};

class TFlattenLayerCommandParameter : public TCommandParameter {};

}  // namespace velvorin
