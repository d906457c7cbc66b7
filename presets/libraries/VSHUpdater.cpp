/*
 * Converts version 2 custom shape files item by item for MigratePresetFile. The stored 32-bit
 * number becomes a GUID derived from a fixed base. Names, figure heads and path bytes are copied
 * unchanged.
 */
#include "presets/libraries/VSHUpdater.h"

#include "presets/libraries/PresetLibrary.h"

namespace velvorin {

// Version 2 numbers its items where the id now stands.
void TCustomShapeVSHUpdater::Migrate(const std::string& FileName) {
  using F = TCustomShapeVSHFormat;
  static const TGUID oldBase{0x821F7958, 0x2D17, 0x43B7, {0xA5, 0xE6, 0xB3, 0x82, 0x0C, 0xB8, 0xA4, 0x01}};
  MigratePresetFile(FileName, F::Kind(), [](TStream& In, TStream& Out, uint8_t) {
    TStreamHelper reader(In), writer(Out);
    // A version 2 head is 518 bytes: a 4-byte number, 510 name bytes and the figure count.
    if (!HasPresetBytes(In, 4 + PresetNameBytes + 4)) throw EReadError("Custom shape cut off");
    writer.WriteGUID(TPresetLibrary::ConvertId(oldBase, reader.ReadCardinal()));
    CopyPresetBytes(In, Out, PresetNameBytes);
    const int32_t figures = reader.ReadInteger();
    if (figures < 0) throw EReadError("Custom shape with a negative figure count");
    writer.WriteInteger(figures);
    for (int32_t i = 0; i < figures; ++i) {
      if (!HasPresetBytes(In, F::FigureHeadBytes)) throw EReadError("Custom shape figure cut off");
      const uint8_t color = reader.ReadByte(), opacity = reader.ReadByte();
      const int32_t paths = reader.ReadInteger();
      if (paths < 0) throw EReadError("Custom shape figure with a negative path count");
      writer.WriteByte(color);
      writer.WriteByte(opacity);
      writer.WriteInteger(paths);
      // Paths are copied as raw 41-byte elements without decoding; CopyPresetBytes throws when
      // fewer bytes remain.
      CopyPresetBytes(In, Out, uint64_t(paths) * F::PathBytes);
    }
  });
}

}  // namespace velvorin
