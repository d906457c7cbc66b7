#pragma once
// The layer transform tool, started by the Layer menu's transform commands.
#include <cstdint>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TLayerTransformToolMode : uint8_t { Free, Rotate, Scale, Skew };
VELVORIN_ENUM_NAMES(TLayerTransformToolMode, "Free", "Rotate", "Scale", "Skew");

// True with the mode when a transform starts, False when it has ended.
class TLayerTransformToolStateChangedMessage : public TPairMessage<bool, TLayerTransformToolMode> {
 public:
  using TPairMessage::TPairMessage;
};
// The transform values changed.
class TLayerTransformToolSettingsChangedMessage : public TNotifyMessage {};

class ILayerTransformTool {
 public:
  virtual ~ILayerTransformTool() = default;
  // Starts transforming the active layer of the active document interactively.
  virtual void Start(TLayerTransformToolMode Mode) = 0;
  // Ends the transform, applying or dropping it; out of turn only logged.
  virtual void Apply() {}
  virtual void Cancel() {}
  // The transformed layer's values while a transform runs, else zero; setters store
  // only a changed value.
  virtual TFloatPoint GetScale() { return TFloatPoint{0, 0}; }
  virtual void SetScale(const TFloatPoint&) {}
  virtual TFloatPoint GetSkew() { return TFloatPoint{0, 0}; }
  virtual void SetSkew(const TFloatPoint&) {}
  virtual float GetAngle() { return 0; }
  virtual void SetAngle(float) {}
};

template <>
struct TToolInterface<ILayerTransformTool> {
  static constexpr TToolName Name = TToolName::LayerTransform;
};

}  // namespace velvorin
