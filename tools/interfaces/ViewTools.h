#pragma once
// The view tools as their option panels and the document window call them: the hand
// tool centres the document, the zoom tool sets the view scale, the rotate-view tool
// turns the view and announces the angle.
#include <cstdint>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

class IHandTool {
 public:
  virtual ~IHandTool() = default;
  virtual void CenterDocument() = 0;
};

enum class TZoomToolDirection : uint8_t { ZoomIn, ZoomOut };
VELVORIN_ENUM_NAMES(TZoomToolDirection, "ZoomIn", "ZoomOut");

class IZoomTool {
 public:
  virtual ~IZoomTool() = default;
  virtual TZoomToolDirection GetDirection() = 0;
  virtual void SetDirection(TZoomToolDirection Value) = 0;
  virtual void ActualPixels() = 0;
  virtual void FitOnScreen() = 0;
  virtual void PrintSize() = 0;
  virtual void ZoomTo(float Value) = 0;
  virtual void ZoomIn() = 0;
  // ScrollPos: the document pixel to keep under the pointer.
  virtual void ZoomIn(const TPoint& ScrollPos) = 0;
  virtual void ZoomOut() = 0;
  virtual void ZoomOut(const TPoint& ScrollPos) = 0;
};

class IRotateViewTool {
 public:
  virtual ~IRotateViewTool() = default;
  virtual void RotateTo(int32_t Value) = 0;
  virtual void Reset() = 0;
};

// The active view's angle in degrees, 0 .. 359.
class TRotateViewToolAngleChangedMessage : public TValueMessage<int32_t> {
 public:
  using TValueMessage::TValueMessage;
};

template <>
struct TToolInterface<IHandTool> {
  static constexpr TToolName Name = TToolName::Hand;
};
template <>
struct TToolInterface<IZoomTool> {
  static constexpr TToolName Name = TToolName::Zoom;
};
template <>
struct TToolInterface<IRotateViewTool> {
  static constexpr TToolName Name = TToolName::RotateView;
};

}  // namespace velvorin
