/*
 * Reads captured brush library files through the generic preset file reader. The format record
 * names the file kind, checks and reads each item's fixed head, skips the grey pixels while
 * listing, and lists only items whose head passes the grey preset check. The pixels of an item are
 * read later, from the position kept in its record, as a new Gray8 buffer.
 */
#include "presets/libraries/CBRReader.h"

#include "presets/libraries/GrayPresetFile.h"

namespace velvorin {

const TPresetFileKind& TCapturedCBRFormat::Kind() {
  // Magic "CBR", current version 50 and older versions 30 and 40.
  static const TPresetFileKind kind{{'C', 'B', 'R'}, 50, {30, 40}, PresetNameBytes, PresetNameBytes + 16};
  return kind;
}

bool TCapturedCBRFormat::ReadHead(TStreamHelper& Helper, TCapturedCBRItem& Record) {
  // An item whose full head does not fit in the stream's remaining bytes ends the listing here,
  // before any field is read.
  if (!HasPresetBytes(Helper.Stream(), HeadSize)) return false;
  TGrayPresetHead head;
  ReadGrayPresetHead(Helper, head);
  Record.Width = head.Width;
  Record.Height = head.Height;
  Record.Bpp = head.Bpp;
  Record.ID = head.ID;
  Record.Caption = Helper.ReadFixedString(PresetNameLength);
  return true;
}

bool TCapturedCBRFormat::IsListed(const TCapturedCBRItem& Record) { return IsListedGrayPreset(Record); }

// The Keep flag has no effect: the pixels are always skipped, never loaded, while the file is
// listed.
bool TCapturedCBRFormat::ReadData(TStream& Stream, TCapturedCBRItem& Record, bool) {
  return SkipGrayPresetPixels(Stream, Record.Width, Record.Height, Record.Bpp);
}

TPaintCoreBuffer TCapturedCBRReader::ReadItemData(const TCapturedCBRItem& Item, TStream& Stream) {
  // Reads Width x Height grey bytes from the item's FilePos; for example, a 64 x 64 tip reads 4096
  // bytes.
  return ReadPresetImage(Stream, Item.FilePos, Item.Width, Item.Height, TTesselColorFormat::Gray8);
}

}  // namespace velvorin
