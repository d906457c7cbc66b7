#pragma once
// The gradients of the gradient tool, the layer filler and the gradient editor.
#include "document/operations/Gradient.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

inline constexpr TGUID DefaultGradientId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x3C, 0x20, 0x3D, 0xE1}};

// Copies of a gradient record share their segment list; preset copies must not.
template <>
struct TPresetDataTraits<TGradientData> {
  static TGradientData Copy(const TGradientData& Source) { return TGradientData::Clone(Source); }
  static void Free(TGradientData& Data) { Data.Release(); }
};

class TGradientItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TGradientLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class IGradientItem : public IPresetItem<TGradientData> {};

class IGradientLibrary : public IPresetLibrary<IGradientItem, TGradientData> {};

}  // namespace velvorin
