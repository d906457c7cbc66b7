#pragma once
// The paper textures: 8-bit grey images tiled under strokes, each with the
// adjustments Scale, Contrast, Brightness and Invert applied when its data is taken.
#include <cstdint>

#include "presets/interfaces/PaintCorePresetData.h"

namespace velvorin {

inline constexpr TGUID DefaultPaperId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x83, 0x63, 0xF5, 0x35}};

class TPaperItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TPaperLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class IPaperItem : public IPresetItem<TPaintCoreBuffer> {
 public:
  // The stored texture without the adjustments.
  virtual std::shared_ptr<TPaintCoreBuffer> GetRawData() = 0;
  virtual float GetScale() = 0;
  virtual int16_t GetContrast() = 0;
  virtual int16_t GetBrightness() = 0;
  virtual bool GetInvert() = 0;
};

class IPaperLibrary : public IPresetLibrary<IPaperItem, TPaintCoreBuffer> {
 public:
  using IPresetLibrary::AddItem;
  // Data is the unadjusted texture; the adjustments are stored with it.
  virtual TGUID AddItem(const TGUID& Value, const std::string& Name, const TPaintCoreBuffer& Data, float Scale,
                        int16_t Contrast, int16_t Brightness, bool Invert) = 0;
  // Changes the active paper's adjustments in memory and refreshes its active data.
  virtual void AdjustActiveItem(float Scale, int16_t Contrast, int16_t Brightness, bool Invert) = 0;
};

}  // namespace velvorin
