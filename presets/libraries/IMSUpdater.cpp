/*
 * Writes image stamp items in the current layout and converts older stamp files to it. Insert
 * validates the stamp and reserves head plus pixels through BeginAppend. It then writes the name,
 * id, sizes and pixels and returns a record matching what was written. Migrate copies each old
 * item's name, supplies an id, adds the format byte and copies the pixels.
 */
#include "presets/libraries/IMSUpdater.h"

#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLibrary.h"

namespace velvorin {

namespace {

constexpr uint8_t StampFormatRGBA8 = 3;

void WriteStampHead(TStreamHelper& Helper, const TImagestampIMSItem& Item) {
  Helper.WriteInteger(Item.Height);
  Helper.WriteInteger(Item.Width);
  // The format byte is always 3; the reader ignores it and takes four bytes a pixel.
  Helper.WriteByte(StampFormatRGBA8);
  Helper.WriteInteger(Item.SegmentHeight);
  Helper.WriteInteger(Item.SegmentWidth);
  Helper.WriteInteger(Item.SegmentCount);
}

}  // namespace

TImagestampIMSItem TImagestampIMSUpdater::Insert(const TGUID& UID, const std::string& Name,
                                                 const TPaintCoreImagestamp& Data) {
  if (IsEmptyId(UID) || Name.empty() || !IsStorablePresetImage(Data.Stamp, TTesselColorFormat::RGBA8) ||
      Data.SegmentCount < 0 || Data.SegmentSize.Width < 0 || Data.SegmentSize.Height < 0 ||
      Data.SegmentSize.Width > MaxPresetSide || Data.SegmentSize.Height > MaxPresetSide)
    return {};
  const uint64_t bytes = PresetImageBytes(Data.Stamp.Width, Data.Stamp.Height, 4);
  int32_t count = 0;
  // A 64 x 64 stamp reserves 547 + 16384 = 16931 bytes.
  if (!BeginAppend(TImagestampIMSFormat::HeadSize + bytes, count)) return {};
  TImagestampIMSItem record;
  record.Caption = PresetNameField(Name);
  record.ID = UID;
  record.Width = Data.Stamp.Width;
  record.Height = Data.Stamp.Height;
  record.SegmentWidth = Data.SegmentSize.Width;
  record.SegmentHeight = Data.SegmentSize.Height;
  record.SegmentCount = Data.SegmentCount;
  TStreamHelper helper(*FStream);
  helper.WriteFixedString(Name, PresetNameLength);
  helper.WriteGUID(UID);
  WriteStampHead(helper, record);
  // The position right after the head, where the pixels start, is what ReadItemData reads from.
  record.FilePos = static_cast<uint32_t>(FStream->Position());
  FStream->WriteBuffer(Data.Stamp.Data, static_cast<size_t>(bytes));
  EndAppend(count);
  return record;
}

// Version 20 has no id, version 30 an item number; both lack the format byte.
void TImagestampIMSUpdater::Migrate(const std::string& FileName) {
  static const TGUID oldBase{0x9646CDB8, 0x7A07, 0x4DD5, {0x8F, 0xEC, 0xB5, 0x34, 0x0C, 0xED, 0x74, 0x6A}};
  MigratePresetFile(FileName, TImagestampIMSFormat::Kind(), [](TStream& In, TStream& Out, uint8_t Version) {
    TStreamHelper reader(In), writer(Out);
    // After the name, version 30 holds a four-byte number and five int32 fields, 24 bytes in all,
    // while version 20 holds only the five fields, 20 bytes.
    if (!HasPresetBytes(In, PresetNameBytes + (Version == 30 ? 24 : 20))) throw EReadError("Image stamp cut off");
    CopyPresetBytes(In, Out, PresetNameBytes);
    const TGUID id = Version == 30 ? TPresetLibrary::ConvertId(oldBase, reader.ReadCardinal()) : CreateId();
    TImagestampIMSItem item;
    item.Height = reader.ReadInteger();
    item.Width = reader.ReadInteger();
    item.SegmentHeight = reader.ReadInteger();
    item.SegmentWidth = reader.ReadInteger();
    item.SegmentCount = reader.ReadInteger();
    const uint64_t bytes = PresetImageBytes(item.Width, item.Height, 4);
    // Sides that give no pixel size raise an error instead of copying.
    if (bytes == 0) throw EReadError("Image stamp of an unsupported size");
    writer.WriteGUID(id);
    WriteStampHead(writer, item);
    CopyPresetBytes(In, Out, bytes);
  });
}

}  // namespace velvorin
