/*
 * Writes gradient library items in the layout the reader expects, and converts older gradient
 * files to that layout. Insert checks its input, reserves the item's whole size through
 * BeginAppend, and writes the head, preview and segments in order. It then closes with EndAppend
 * and returns a record matching what was written. Migrate rewrites each old item's head with an
 * identifier and copies the rest unchanged.
 */
#include "presets/libraries/GRDUpdater.h"

#include <stdexcept>

#include "platform/Format.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLibrary.h"

namespace velvorin {

namespace {

using F = TGradientGRDFormat;

// Each colour takes four floats, or 16 bytes, so a segment is 1 + 3 x 4 + 2 x 16 = 45 bytes.
void WriteColor(TStreamHelper& Helper, const TGradientColor& Color) {
  Helper.WriteSingle(Color.R);
  Helper.WriteSingle(Color.G);
  Helper.WriteSingle(Color.B);
  Helper.WriteSingle(Color.A);
}

// Keeps the first three bytes of each four-byte pixel, so each row is 72 bytes and the 24 rows
// make the 1728 preview bytes.
void WritePreview(TStream& Stream, const TPaintCoreBuffer& Preview) {
  std::vector<uint8_t> row(F::PreviewSide * 3);
  for (int32_t y = 0; y < F::PreviewSide; ++y) {
    const uint8_t* source = Preview.Row(y);
    for (int32_t x = 0; x < F::PreviewSide; ++x)
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = source[x * 4 + c];
    Stream.WriteBuffer(row.data(), row.size());
  }
}

}  // namespace

TGradientGRDItem TGradientGRDUpdater::Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Preview,
                                             const TGradientData& Data) {
  if (IsEmptyId(UID) || Name.empty() || !Preview.Data || Preview.Width != F::PreviewSide ||
      Preview.Height != F::PreviewSide || !Data.Segments)
    return {};
  // This is thrown before BeginAppend, so the file is untouched.
  if (Preview.Format != TTesselColorFormat::RGBA8)
    throw std::invalid_argument(Format("Gradient preview for PixelFormat %d", int(Preview.Format)));
  const int32_t segments = Data.SegmentCount();
  int32_t count = 0;
  // For three segments the reserved size is 534 + 1728 + 3 x 45 = 2397 bytes.
  if (!BeginAppend(F::HeadSize + F::PreviewBytes + uint64_t(segments) * F::SegmentBytes, count)) return {};
  TStreamHelper helper(*FStream);
  helper.WriteByte(TGradientCodes::CodeOf(Data.Typ));
  helper.WriteWord(static_cast<uint16_t>(Data.Angle));
  helper.WriteByte(TGradientCodes::CodeOf(Data.BlendMode));
  helper.WriteInteger(segments);
  helper.WriteGUID(UID);
  helper.WriteFixedString(Name, PresetNameLength);
  TGradientGRDItem record;
  // The position right after the name is where the preview starts, and it is the place
  // ReadItemPreview later reads from.
  record.FilePos = static_cast<uint32_t>(FStream->Position());
  WritePreview(*FStream, Preview);
  for (const TGradientDataSegment& s : *Data.Segments) {
    helper.WriteByte(TGradientCodes::CodeOf(s.Style));
    helper.WriteSingle(s.Left);
    helper.WriteSingle(s.Middle);
    helper.WriteSingle(s.Right);
    WriteColor(helper, s.LeftColor);
    WriteColor(helper, s.RightColor);
  }
  EndAppend(count);
  record.Caption = PresetNameField(Name);
  record.ID = UID;
  record.Data = TGradientData::Clone(Data);
  record.SegmentRecords = segments;
  return record;
}

// Version 30 has no id, version 40 an item number after the segment count.
void TGradientGRDUpdater::Migrate(const std::string& FileName) {
  static const TGUID oldBase{0x0375A428, 0xE9BB, 0x4872, {0x90, 0x6C, 0x5E, 0x52, 0x89, 0x28, 0x00, 0x92}};
  MigratePresetFile(FileName, F::Kind(), [](TStream& In, TStream& Out, uint8_t Version) {
    TStreamHelper reader(In), writer(Out);
    // Version 40 adds a four-byte item number to the eight bytes of type, angle, blend and count.
    if (!HasPresetBytes(In, Version == 40 ? 12 : 8)) throw EReadError("Gradient cut off");
    const uint8_t type = reader.ReadByte();
    const uint16_t angle = reader.ReadWord();
    const uint8_t blend = reader.ReadByte();
    const int32_t segments = reader.ReadInteger();
    const TGUID id = Version == 40 ? TPresetLibrary::ConvertId(oldBase, reader.ReadCardinal()) : CreateId();
    if (segments < 0) throw EReadError("Gradient with a negative segment count");
    writer.WriteByte(type);
    writer.WriteWord(angle);
    writer.WriteByte(blend);
    writer.WriteInteger(segments);
    writer.WriteGUID(id);
    CopyPresetBytes(In, Out, PresetNameBytes + F::PreviewBytes + uint64_t(segments) * F::SegmentBytes);
  });
}

}  // namespace velvorin
