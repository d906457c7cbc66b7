#pragma once
// Paper library files (".pap", magic "PA2", version 50). An item: int32 Height,
// int32 Width, a bytes-per-pixel byte (1), the id, float Scale, an Invert byte,
// int16 Contrast, int16 Brightness, the name, then Width x Height grey bytes, always
// the unadjusted texture.
#include <cstdint>
#include <string>

#include "paintcore/Buffer.h"
#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TPaperPAPItem {
  std::string Caption;
  uint32_t FilePos = 0;  // the pixels
  TGUID ID;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t Bpp = 1;  // only 1 is listed
  float Scale = 1.0f;
  int16_t Contrast = 0;
  int16_t Brightness = 0;
  bool Invert = false;
};

struct TPaperPAPFormat {
  using TRecord = TPaperPAPItem;
  static constexpr int32_t HeadSize = 544;
  static const TPresetFileKind& Kind();
  static bool ReadHead(TStreamHelper& Helper, TPaperPAPItem& Record);
  static bool ReadData(TStream& Stream, TPaperPAPItem& Record, bool Keep);
  static bool IsListed(const TPaperPAPItem& Record);
};

class TPaperPAPReader : public TPresetFileReader<TPaperPAPFormat> {
 public:
  using TPresetFileReader::TPresetFileReader;
  // A new Gray8 buffer the caller frees; empty for an item without pixels.
  static TPaintCoreBuffer ReadItemData(const TPaperPAPItem& Item, TStream& Stream);
};

}  // namespace velvorin
