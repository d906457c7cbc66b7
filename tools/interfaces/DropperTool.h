#pragma once
// The dropper tool: how it samples, and the live preview of the colour under the
// pointer that its option panel shows.
#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tessel/ColorTypes.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// One pixel, or the mean of the 3 x 3 or 5 x 5 square about it.
enum class TDropperToolMode : uint8_t { One, Three, Five };
VELVORIN_ENUM_NAMES(TDropperToolMode, "One", "Three", "Five");

// The sampled colour and whether it is one (False: nothing to show).
class TDropperToolDropColorMessage : public TPairMessage<TColorRGBA16, bool> {
 public:
  using TPairMessage::TPairMessage;
};

class IDropperTool {
 public:
  virtual ~IDropperTool() = default;
  virtual TDropperToolMode GetMode() = 0;
  virtual void SetMode(TDropperToolMode Value) = 0;
  // True: the composite of all layers; False: the active layer.
  virtual bool GetAllLayer() = 0;
  virtual void SetAllLayer(bool Value) = 0;
};

template <>
struct TToolInterface<IDropperTool> {
  static constexpr TToolName Name = TToolName::Dropper;
};

}  // namespace velvorin
