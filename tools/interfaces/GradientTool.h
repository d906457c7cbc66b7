#pragma once
// The gradient tool's settings and commands, which its option panel uses, and its
// message.
#include <cstdint>

#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// True when editing a gradient line starts, False when it stops (applied or cancelled).
class TGradientToolStateChangedMessage : public TValueMessage<bool> {
 public:
  using TValueMessage::TValueMessage;
};

class IGradientTool {
 public:
  virtual ~IGradientTool() = default;
  // Starts editing the line Area (start Left/Top, end Right/Bottom) on the active document.
  virtual void Start(const TRect& Area) = 0;
  // Draws the preview again, after a setting changed.
  virtual void Update() = 0;
  virtual void Apply() = 0;
  virtual void Cancel() = 0;
  // Percent.
  virtual uint8_t GetOpacity() = 0;
  virtual void SetOpacity(uint8_t Value) = 0;
  virtual bool GetReverse() = 0;
  virtual void SetReverse(bool Value) = 0;
  // Edit the line with handles and a preview before applying.
  virtual bool GetInteractive() = 0;
  virtual void SetInteractive(bool Value) = 0;
};

template <>
struct TToolInterface<IGradientTool> {
  static constexpr TToolName Name = TToolName::Gradient;
};

}  // namespace velvorin
