#pragma once
// The captured brush tips: 8-bit grey images of the brush type Captured.
#include "presets/interfaces/PaintCorePresetData.h"

namespace velvorin {

// The shipped tip a library activates when the session names none; brush variants
// refer to it by default.
inline constexpr TGUID DefaultCapturedId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x7B, 0x83, 0x7B, 0x0C}};

class TCapturedItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TCapturedLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class ICapturedItem : public IPresetItem<TPaintCoreBuffer> {};

class ICapturedLibrary : public IPresetLibrary<ICapturedItem, TPaintCoreBuffer> {};

}  // namespace velvorin
