/*
 * Reads, skips, writes and converts the fixed part of the grey image items shared by tip and paper
 * files. Writing always records one byte per pixel. Migration supplies the identifier that old
 * versions lack before copying the name and pixels unchanged.
 */
#include "presets/libraries/GrayPresetFile.h"

#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLibrary.h"

namespace velvorin {

void ReadGrayPresetHead(TStreamHelper& Helper, TGrayPresetHead& Head) {
  Head.Height = Helper.ReadInteger();
  Head.Width = Helper.ReadInteger();
  Head.Bpp = Helper.ReadByte();
  Head.ID = Helper.ReadGUID();
}

void WriteGrayPresetHead(TStreamHelper& Helper, const TGrayPresetHead& Head) {
  Helper.WriteInteger(Head.Height);
  Helper.WriteInteger(Head.Width);
  // Head.Bpp is ignored, so only one-byte pixels are ever declared.
  Helper.WriteByte(1);
  Helper.WriteGUID(Head.ID);
}

bool SkipGrayPresetPixels(TStream& Stream, int32_t Width, int32_t Height, uint8_t Bpp) {
  // Zero bytes per pixel means no pixels follow, and the item is valid only when both sides are
  // preset sides.
  if (Bpp == 0) return IsPresetSide(Width) && IsPresetSide(Height);
  const uint64_t bytes = PresetImageBytes(Width, Height, Bpp);
  // A zero size stands for dimensions that cannot be stored, and the item is refused.
  if (bytes == 0 || !HasPresetBytes(Stream, bytes)) return false;
  Stream.Seek(int64_t(bytes), TSeekOrigin::Current);
  return true;
}

uint32_t WriteGrayPresetItem(TStream& Stream, const TGUID& Id, const std::string& Name, const TPaintCoreBuffer& Data,
                             const std::function<void(TStreamHelper&)>& WriteExtra) {
  TStreamHelper helper(Stream);
  WriteGrayPresetHead(helper, {Data.Width, Data.Height, 1, Id});
  if (WriteExtra) WriteExtra(helper);
  helper.WriteFixedString(Name, PresetNameLength);
  // The pixels' position is returned as the item's file position.
  const auto position = static_cast<uint32_t>(Stream.Position());
  Stream.WriteBuffer(Data.Data, static_cast<size_t>(PresetImageBytes(Data.Width, Data.Height, 1)));
  return position;
}

void MigrateGrayPresetFile(const std::string& FileName, const TPresetFileKind& Kind, const TGUID& OldBase,
                           const std::function<void(TStreamHelper&)>& WriteExtra) {
  MigratePresetFile(FileName, Kind, [&](TStream& In, TStream& Out, uint8_t Version) {
    TStreamHelper reader(In), writer(Out);
    // The newest old version, 40 for a list of 30 and 40, carries a four-byte item number after
    // Width, hence 12 bytes instead of 8.
    const bool numbered = Version == Kind.OldVersions.back();
    if (!HasPresetBytes(In, numbered ? 12 : 8)) throw EReadError("Library item cut off");
    TGrayPresetHead head;
    head.Height = reader.ReadInteger();
    head.Width = reader.ReadInteger();
    head.ID = numbered ? TPresetLibrary::ConvertId(OldBase, reader.ReadCardinal()) : CreateId();
    const uint64_t bytes = PresetImageBytes(head.Width, head.Height, 1);
    // Old items have no bytes-per-pixel field, so their size is taken at one byte a pixel.
    if (bytes == 0) throw EReadError("Library item of an unsupported size");
    WriteGrayPresetHead(writer, head);
    if (WriteExtra) WriteExtra(writer);
    CopyPresetBytes(In, Out, PresetNameBytes + bytes);
  });
}

}  // namespace velvorin
