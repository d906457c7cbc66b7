#pragma once
// The layer transform tool, started by the Layer menu's transform commands.
#include <cstdint>

#include "platform/EnumNames.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TLayerTransformToolMode : uint8_t { Free, Rotate, Scale, Skew };
VELVORIN_ENUM_NAMES(TLayerTransformToolMode, "Free", "Rotate", "Scale", "Skew");

class ILayerTransformTool {
 public:
  virtual ~ILayerTransformTool() = default;
  // Starts transforming the active layer of the active document interactively.
  virtual void Start(TLayerTransformToolMode Mode) = 0;
};

template <>
struct TToolInterface<ILayerTransformTool> {
  static constexpr TToolName Name = TToolName::LayerTransform;
};

}  // namespace velvorin
