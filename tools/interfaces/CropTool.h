#pragma once
// The crop tool's settings and commands, which its option panel uses, and the
// messages it sends.
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// True when editing a frame starts, False when it stops (applied or cancelled).
class TCropToolStateChangedMessage : public TValueMessage<bool> {
 public:
  using TValueMessage::TValueMessage;
};
// An apply found a frame reaching less than 2 x 2 pixels into the canvas.
class TCropToolOutsideMessage : public TNotifyMessage {};

class ICropTool {
 public:
  virtual ~ICropTool() = default;
  // Starts editing Area (document pixels) on the active document.
  virtual void Start(const TRect& Area) = 0;
  virtual void Apply() = 0;
  virtual void Cancel() = 0;
  // The drag keeps the aspect ratio of Size.
  virtual bool GetRatio() = 0;
  virtual void SetRatio(bool Value) = 0;
  virtual TSize GetSize() = 0;
  virtual void SetSize(const TSize& Value) = 0;
  // The canvas outside the frame is darkened (from the next frame on).
  virtual bool GetShield() = 0;
  virtual void SetShield(bool Value) = 0;
};

template <>
struct TToolInterface<ICropTool> {
  static constexpr TToolName Name = TToolName::Crop;
};

}  // namespace velvorin
