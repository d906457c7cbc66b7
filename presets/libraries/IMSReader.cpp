/*
 * Reads image stamp library items. ReadHead takes the name, id, sizes and segment layout, and
 * ReadData checks that the pixels fit and skips them. ReadItemData later loads a listed item's
 * pixels from its file position into a new stamp.
 */
#include "presets/libraries/IMSReader.h"

namespace velvorin {

const TPresetFileKind& TImagestampIMSFormat::Kind() {
  static const TPresetFileKind kind{{'I', 'M', 'S'}, 40, {20, 30}, HeadSize, HeadSize - PresetNameBytes};
  return kind;
}

bool TImagestampIMSFormat::ReadHead(TStreamHelper& Helper, TImagestampIMSItem& Record) {
  if (!HasPresetBytes(Helper.Stream(), HeadSize)) return false;
  Record.Caption = Helper.ReadFixedString(PresetNameLength);
  Record.ID = Helper.ReadGUID();
  Record.Height = Helper.ReadInteger();
  Record.Width = Helper.ReadInteger();
  Helper.ReadByte();  // the colour format: the pixels are 4 bytes whatever it says
  Record.SegmentHeight = Helper.ReadInteger();
  Record.SegmentWidth = Helper.ReadInteger();
  Record.SegmentCount = Helper.ReadInteger();
  // Only the segment fields are range-checked here; stamp sides that cannot be stored show up as
  // ReadData's zero size.
  return Record.SegmentHeight >= 0 && Record.SegmentHeight <= MaxPresetSide && Record.SegmentWidth >= 0 &&
         Record.SegmentWidth <= MaxPresetSide && Record.SegmentCount >= 0;
}

bool TImagestampIMSFormat::ReadData(TStream& Stream, TImagestampIMSItem& Record, bool) {
  // At four bytes a pixel, a 64 x 64 stamp takes 16384 bytes.
  const uint64_t bytes = PresetImageBytes(Record.Width, Record.Height, 4);
  if (bytes == 0 || !HasPresetBytes(Stream, bytes)) return false;
  Stream.Seek(int64_t(bytes), TSeekOrigin::Current);
  return true;
}

TPaintCoreImagestamp TImagestampIMSReader::ReadItemData(const TImagestampIMSItem& Item, TStream& Stream) {
  const uint64_t bytes = PresetImageBytes(Item.Width, Item.Height, 4);
  // A stamp with a zero count still loads when both segment sides are positive.
  const bool noSegments = Item.SegmentCount <= 0 && (Item.SegmentWidth <= 0 || Item.SegmentHeight <= 0);
  if (bytes == 0 || noSegments) return TPaintCoreImagestamp{};
  TPaintCoreImagestamp result =
      CreatePaintCoreImagestamp(Item.Width, Item.Height, Item.SegmentWidth, Item.SegmentHeight, Item.SegmentCount);
  ReadPresetItemPixels(Stream, Item.FilePos, result.Stamp.Data, bytes);
  return result;
}

}  // namespace velvorin
