#pragma once
// The eraser tool's own interface: its six options.
#include <cstdint>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TEraserToolProfile : uint8_t { Soft, Hard, Square };
VELVORIN_ENUM_NAMES(TEraserToolProfile, "Soft", "Hard", "Square");

// The options changed by a gesture: the option panel reads them again.
class TEraserToolSettingsChangedMessage : public TNotifyMessage {};

class IEraserTool {
 public:
  virtual ~IEraserTool() = default;
  virtual TEraserToolProfile GetProfile() = 0;
  virtual void SetProfile(TEraserToolProfile Value) = 0;
  virtual uint16_t GetSize() = 0;
  virtual void SetSize(uint16_t Value) = 0;
  virtual bool GetSizePressure() = 0;
  virtual void SetSizePressure(bool Value) = 0;
  virtual uint8_t GetOpacity() = 0;
  virtual void SetOpacity(uint8_t Value) = 0;
  virtual bool GetOpacityPressure() = 0;
  virtual void SetOpacityPressure(bool Value) = 0;
  virtual bool GetImpasto() = 0;
  virtual void SetImpasto(bool Value) = 0;
};

template <>
struct TToolInterface<IEraserTool> {
  static constexpr TToolName Name = TToolName::Eraser;
};

}  // namespace velvorin
