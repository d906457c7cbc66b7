#pragma once
// The image stamps: RGBA images cut into segments that the paint engine prints
// along a stroke.
#include "presets/interfaces/PaintCorePresetData.h"

namespace velvorin {

inline constexpr TGUID DefaultImagestampId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x22, 0x90, 0x54, 0xE7}};

class TImagestampItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TImagestampLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class IImagestampItem : public IPresetItem<TPaintCoreImagestamp> {};

class IImagestampLibrary : public IPresetLibrary<IImagestampItem, TPaintCoreImagestamp> {};

}  // namespace velvorin
