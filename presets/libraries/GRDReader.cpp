/*
 * Reads gradient library items. TGradientCodes maps stored code bytes to the gradient
 * enumerations. TGradientGRDFormat reads each item's fixed head and then its preview and segments,
 * and the reader fetches a stored preview later by its file position. ReadHead must run before
 * ReadData on the same item, because ReadData takes the segment count that the head left in the
 * record.
 */
#include "presets/libraries/GRDReader.h"

namespace velvorin {

TGradientType TGradientCodes::TypeOf(uint8_t Code) {
  // Codes up to SpiralCCW's own code are cast straight to the enumeration; any larger code reads
  // as Linear.
  return Code <= CodeOf(TGradientType::SpiralCCW) ? static_cast<TGradientType>(Code) : TGradientType::Linear;
}

TGradientBlendMode TGradientCodes::BlendModeOf(uint8_t Code) {
  return Code <= CodeOf(TGradientBlendMode::Custom) ? static_cast<TGradientBlendMode>(Code) : TGradientBlendMode::Plain;
}

TGradientSegmentStyle TGradientCodes::StyleOf(uint8_t Code) {
  return Code <= CodeOf(TGradientSegmentStyle::SphereDec) ? static_cast<TGradientSegmentStyle>(Code)
                                                          : TGradientSegmentStyle::Linear;
}

const TPresetFileKind& TGradientGRDFormat::Kind() {
  static const TPresetFileKind kind{{'G', 'R', 'D'}, 50, {30, 40}, PresetNameBytes, PresetNameBytes + 16};
  return kind;
}

bool TGradientGRDFormat::ReadHead(TStreamHelper& Helper, TGradientGRDItem& Record) {
  if (!HasPresetBytes(Helper.Stream(), HeadSize)) return false;
  const uint8_t type = Helper.ReadByte();
  // The stored word is reinterpreted as signed, so 0xFFA6 gives an angle of -90.
  const int16_t angle = static_cast<int16_t>(Helper.ReadWord());
  const uint8_t blend = Helper.ReadByte();
  Record.SegmentRecords = Helper.ReadInteger();
  Record.ID = Helper.ReadGUID();
  Record.Caption = Helper.ReadFixedString(PresetNameLength);
  Record.Data = TGradientData::Create(TGradientCodes::TypeOf(type), angle, TGradientCodes::BlendModeOf(blend));
  // A negative count marks the head as unreadable, although the record's fields are filled either
  // way.
  return Record.SegmentRecords >= 0;
}

namespace {

TGradientColor ReadColor(TStreamHelper& Helper) {
  TGradientColor c;
  c.R = Helper.ReadSingle();
  c.G = Helper.ReadSingle();
  c.B = Helper.ReadSingle();
  c.A = Helper.ReadSingle();
  return c;
}

}  // namespace

bool TGradientGRDFormat::ReadData(TStream& Stream, TGradientGRDItem& Record, bool Keep) {
  // The count is widened before multiplying: a count of 50,000,000 gives 2,250,000,000 bytes,
  // which is past the int32 range.
  const uint64_t segments = uint64_t(Record.SegmentRecords) * SegmentBytes;
  if (!HasPresetBytes(Stream, PreviewBytes + segments)) return false;
  Stream.Seek(PreviewBytes, TSeekOrigin::Current);
  // Segments are parsed only when the caller keeps data and the blend mode is Custom. Otherwise
  // they are skipped and the mode becomes Plain, even when Keep is true.
  if (!Keep || Record.Data.BlendMode != TGradientBlendMode::Custom) {
    Stream.Seek(int64_t(segments), TSeekOrigin::Current);
    Record.Data.BlendMode = TGradientBlendMode::Plain;
    if (!Keep) Record.Data.Release();
    return true;
  }
  TStreamHelper helper(Stream);
  for (int32_t i = 0; i < Record.SegmentRecords; ++i) {
    const TGradientSegmentStyle style = TGradientCodes::StyleOf(helper.ReadByte());
    const float left = helper.ReadSingle(), middle = helper.ReadSingle(), right = helper.ReadSingle();
    const TGradientColor leftColor = ReadColor(helper);
    const TGradientColor rightColor = ReadColor(helper);
    Record.Data.AddSegment(left, middle, right, leftColor, rightColor, style);
  }
  return true;
}

TPaintCoreBuffer TGradientGRDReader::ReadItemPreview(const TGradientGRDItem& Item, TStream& Stream) {
  using F = TGradientGRDFormat;
  return ReadPresetImage(Stream, Item.FilePos, F::PreviewSide, F::PreviewSide, TTesselColorFormat::RGB8);
}

}  // namespace velvorin
