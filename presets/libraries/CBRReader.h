#pragma once
// Captured brush library files (".cbr", magic "CBR", version 50). An item: int32
// Height, int32 Width, a bytes-per-pixel byte (1), the id, the name, then Width x
// Height grey bytes.
#include <cstdint>
#include <string>

#include "paintcore/Buffer.h"
#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TCapturedCBRItem {
  std::string Caption;
  uint32_t FilePos = 0;  // the pixels
  TGUID ID;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t Bpp = 1;  // only 1 is listed
};

struct TCapturedCBRFormat {
  using TRecord = TCapturedCBRItem;
  static constexpr int32_t HeadSize = 535;
  static const TPresetFileKind& Kind();
  static bool ReadHead(TStreamHelper& Helper, TCapturedCBRItem& Record);
  static bool ReadData(TStream& Stream, TCapturedCBRItem& Record, bool Keep);
  static bool IsListed(const TCapturedCBRItem& Record);
};

class TCapturedCBRReader : public TPresetFileReader<TCapturedCBRFormat> {
 public:
  using TPresetFileReader::TPresetFileReader;
  // A new Gray8 buffer the caller frees; empty for an item without pixels.
  static TPaintCoreBuffer ReadItemData(const TCapturedCBRItem& Item, TStream& Stream);
};

}  // namespace velvorin
