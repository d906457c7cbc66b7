#pragma once
// The selection transform tool, started by the Select menu.
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// True when a transform starts, False when it has ended.
class TSelectionTransformToolStateChangedMessage : public TValueMessage<bool> {
 public:
  using TValueMessage::TValueMessage;
};
// The transform values changed.
class TSelectionTransformToolSettingsChangedMessage : public TNotifyMessage {};

class ISelectionTransformTool {
 public:
  virtual ~ISelectionTransformTool() = default;
  // Starts transforming the active document's selection interactively.
  virtual void Start() = 0;
  // Ends the transform, applying or dropping it; out of turn only logged.
  virtual void Apply() {}
  virtual void Cancel() {}
  // The selection's transform values while a transform runs, else zero; setters
  // store only a changed value.
  virtual TFloatPoint GetScale() { return TFloatPoint{0, 0}; }
  virtual void SetScale(const TFloatPoint&) {}
  virtual TFloatPoint GetSkew() { return TFloatPoint{0, 0}; }
  virtual void SetSkew(const TFloatPoint&) {}
  virtual float GetAngle() { return 0; }
  virtual void SetAngle(float) {}
};

template <>
struct TToolInterface<ISelectionTransformTool> {
  static constexpr TToolName Name = TToolName::SelectionTransform;
};

}  // namespace velvorin
