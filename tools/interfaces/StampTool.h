#pragma once
// The clone stamp's own interface: its seven options.
#include <cstdint>

#include "paintcore/Types.h"
#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TStampToolProfile : uint8_t { Soft, Hard, Square };
VELVORIN_ENUM_NAMES(TStampToolProfile, "Soft", "Hard", "Square");

// The resize gesture changed the size: the option panel reads the options again.
class TStampToolSettingsChangedMessage : public TNotifyMessage {};
// A stroke was attempted without a usable source (Alt-click defines one).
class TStampToolCloneSourceInvalidMessage : public TNotifyMessage {};

class IStampTool {
 public:
  virtual ~IStampTool() = default;
  virtual TStampToolProfile GetProfile() = 0;
  virtual void SetProfile(TStampToolProfile Value) = 0;
  virtual uint16_t GetSize() = 0;
  virtual void SetSize(uint16_t Value) = 0;
  virtual bool GetSizePressure() = 0;
  virtual void SetSizePressure(bool Value) = 0;
  virtual uint8_t GetOpacity() = 0;
  virtual void SetOpacity(uint8_t Value) = 0;
  virtual bool GetOpacityPressure() = 0;
  virtual void SetOpacityPressure(bool Value) = 0;
  virtual uint8_t GetJitter() = 0;
  virtual void SetJitter(uint8_t Value) = 0;
  virtual TPaintCoreCloneMode GetMode() = 0;
  virtual void SetMode(TPaintCoreCloneMode Value) = 0;
};

template <>
struct TToolInterface<IStampTool> {
  static constexpr TToolName Name = TToolName::Stamp;
};

}  // namespace velvorin
