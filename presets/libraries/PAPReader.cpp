/*
 * Implements the paper format hooks that the generic preset file reader uses: the file kind,
 * reading one item's head, deciding whether an item is listed, and passing over its pixels.
 * ReadItemData later loads one item's pixels as a Gray8 image from its FilePos.
 */
#include "presets/libraries/PAPReader.h"

#include "presets/libraries/GrayPresetFile.h"

namespace velvorin {

const TPresetFileKind& TPaperPAPFormat::Kind() {
  static const TPresetFileKind kind{{'P', 'A', '2'}, 50, {30, 40}, PresetNameBytes, PresetNameBytes + 25};
  return kind;
}

bool TPaperPAPFormat::ReadHead(TStreamHelper& Helper, TPaperPAPItem& Record) {
  // A stream with fewer than HeadSize bytes left is refused before any field is read, so a cut-off
  // file yields no partial record.
  if (!HasPresetBytes(Helper.Stream(), HeadSize)) return false;
  TGrayPresetHead head;
  ReadGrayPresetHead(Helper, head);
  Record.Width = head.Width;
  Record.Height = head.Height;
  Record.Bpp = head.Bpp;
  Record.ID = head.ID;
  Record.Scale = Helper.ReadSingle();
  Record.Invert = Helper.ReadByte() != 0;
  // Contrast and Brightness are stored as 16-bit words and cast back to signed, so a stored 0xFFFF
  // reads as -1.
  Record.Contrast = static_cast<int16_t>(Helper.ReadWord());
  Record.Brightness = static_cast<int16_t>(Helper.ReadWord());
  Record.Caption = Helper.ReadFixedString(PresetNameLength);
  return true;
}

bool TPaperPAPFormat::IsListed(const TPaperPAPItem& Record) { return IsListedGrayPreset(Record); }

// The pixels are passed over, not kept, whatever the Keep flag says.
bool TPaperPAPFormat::ReadData(TStream& Stream, TPaperPAPItem& Record, bool) {
  return SkipGrayPresetPixels(Stream, Record.Width, Record.Height, Record.Bpp);
}

TPaintCoreBuffer TPaperPAPReader::ReadItemData(const TPaperPAPItem& Item, TStream& Stream) {
  return ReadPresetImage(Stream, Item.FilePos, Item.Width, Item.Height, TTesselColorFormat::Gray8);
}

}  // namespace velvorin
