#pragma once
// Gradient library files (".grd", magic "GRD", version 50). An item: a type code, an
// int16 angle, a blend mode code, an int32 segment count, the id, the name, a 24 x 24
// preview of 3 bytes per pixel, then 45-byte segment records (a style code, float
// Left, Middle, Right, LeftColor R, G, B, A and RightColor R, G, B, A).
#include <cstdint>
#include <string>

#include "document/operations/Gradient.h"
#include "paintcore/Buffer.h"
#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TGradientGRDItem {
  std::string Caption;
  uint32_t FilePos = 0;  // the preview
  TGUID ID;
  TGradientData Data = TGradientData::Default();
  int32_t SegmentRecords = 0;  // as stored, whatever the blend mode
};

// The file's codes of the gradient enumerations; codes outside the tables read as
// the first value (Linear, Plain, Linear).
struct TGradientCodes {
  static TGradientType TypeOf(uint8_t Code);
  static TGradientBlendMode BlendModeOf(uint8_t Code);
  static TGradientSegmentStyle StyleOf(uint8_t Code);
  static uint8_t CodeOf(TGradientType Value) { return static_cast<uint8_t>(Value); }
  static uint8_t CodeOf(TGradientBlendMode Value) { return static_cast<uint8_t>(Value); }
  static uint8_t CodeOf(TGradientSegmentStyle Value) { return static_cast<uint8_t>(Value); }
};

struct TGradientGRDFormat {
  using TRecord = TGradientGRDItem;
  static constexpr int32_t HeadSize = 534;
  static constexpr int32_t PreviewSide = 24;
  static constexpr int32_t PreviewBytes = PreviewSide * PreviewSide * 3;
  static constexpr int32_t SegmentBytes = 45;
  static const TPresetFileKind& Kind();
  static bool ReadHead(TStreamHelper& Helper, TGradientGRDItem& Record);
  static bool ReadData(TStream& Stream, TGradientGRDItem& Record, bool Keep);
};

class TGradientGRDReader : public TPresetFileReader<TGradientGRDFormat> {
 public:
  using TPresetFileReader::TPresetFileReader;
  // A new 24 x 24 RGB8 buffer the caller frees.
  static TPaintCoreBuffer ReadItemPreview(const TGradientGRDItem& Item, TStream& Stream);
};

}  // namespace velvorin
