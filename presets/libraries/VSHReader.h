#pragma once
// Custom shape library files (".vsh", magic "VSH", version 3). An item: the id, the
// name, an int32 figure count, then the figures: a Color byte, an Opacity byte, an
// int32 path count and 41-byte path elements (a kind code and the points P1 to P5 as
// float X, Y).
#include <cstdint>
#include <string>

#include "document/fonts/VectorFigure.h"
#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TCustomShapeVSHItem {
  std::string Caption;
  uint32_t FilePos = 0;  // the first figure
  TGUID ID;
  TVectorFigureGroup Data;
  int32_t FigureCount = 0;  // as stored
};

struct TCustomShapeVSHFormat {
  using TRecord = TCustomShapeVSHItem;
  static constexpr int32_t HeadSize = 530;
  static constexpr int32_t FigureHeadBytes = 6;
  static constexpr int32_t PathBytes = 41;
  static const TPresetFileKind& Kind();
  static bool ReadHead(TStreamHelper& Helper, TCustomShapeVSHItem& Record);
  // Keep reads the figures into Data; otherwise they are skipped.
  static bool ReadData(TStream& Stream, TCustomShapeVSHItem& Record, bool Keep);
  // A path kind code outside the table reads as Unknown.
  static TVectorFigurePathKind PathKindOf(uint8_t Code);
};

class TCustomShapeVSHReader : public TPresetFileReader<TCustomShapeVSHFormat> {
 public:
  using TPresetFileReader::TPresetFileReader;
};

}  // namespace velvorin
