#pragma once
// The move tool's settings as its option panel edits them, and the messages it sends
// for the panel to turn into warnings.
#include <cstdint>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// None drags the active layer; Layer the topmost layer painted under the pointer;
// Group as Layer, a grouped layer dragging its whole group.
enum class TMoveToolAutoSelect : uint8_t { None, Layer, Group };
VELVORIN_ENUM_NAMES(TMoveToolAutoSelect, "None", "Layer", "Group");

// A left drag found its layer locked.
class TMoveToolLayerLockedMessage : public TNotifyMessage {};
// A left drag of the selected pixels found nothing to lift.
class TMoveToolLayerEmptyMessage : public TNotifyMessage {};

// A press landed on a handle or an edge of the move tool's transform frame: the
// document id and the press, for the layer-transform tool to take over.
class TMoveToolStartLayerTransformMessage : public TPairMessage<int32_t, TToolMouseEventData> {
 public:
  using TPairMessage::TPairMessage;
};

// Setters store only a changed value.
class IMoveTool {
 public:
  virtual ~IMoveTool() = default;
  virtual TMoveToolAutoSelect GetAutoSelect() = 0;
  virtual void SetAutoSelect(TMoveToolAutoSelect Value) = 0;
  virtual bool GetShowTransform() = 0;
  virtual void SetShowTransform(bool Value) = 0;
};

template <>
struct TToolInterface<IMoveTool> {
  static constexpr TToolName Name = TToolName::Move;
};

}  // namespace velvorin
