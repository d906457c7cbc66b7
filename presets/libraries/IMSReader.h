#pragma once
// Image stamp library files (".ims", magic "IMS", version 40). An item: the name, the
// id, int32 Height and Width of the stamp image, a colour format byte (3, RGBA8),
// int32 SegmentHeight, SegmentWidth, SegmentCount, then Width x Height x 4 bytes
// R, G, B, A.
#include <cstdint>
#include <string>

#include "paintcore/Imagestamp.h"
#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TImagestampIMSItem {
  std::string Caption;
  uint32_t FilePos = 0;  // the pixels
  TGUID ID;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t SegmentWidth = 0;
  int32_t SegmentHeight = 0;
  int32_t SegmentCount = 0;
};

struct TImagestampIMSFormat {
  using TRecord = TImagestampIMSItem;
  static constexpr int32_t HeadSize = 547;
  static const TPresetFileKind& Kind();
  static bool ReadHead(TStreamHelper& Helper, TImagestampIMSItem& Record);
  static bool ReadData(TStream& Stream, TImagestampIMSItem& Record, bool Keep);
};

class TImagestampIMSReader : public TPresetFileReader<TImagestampIMSFormat> {
 public:
  using TPresetFileReader::TPresetFileReader;
  // A new stamp the caller frees (FreePaintCoreImagestamp); a cleared stamp for an
  // item without pixels or without segments.
  static TPaintCoreImagestamp ReadItemData(const TImagestampIMSItem& Item, TStream& Stream);
};

}  // namespace velvorin
