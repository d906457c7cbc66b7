/*
 * Supplies the custom shape format's hooks for the shared reader and updater. Kind gives the
 * magic, the version and where the name and id sit before an item's data. ReadHead reads the fixed
 * part, and ReadData reads or skips the figures. Each hook checks the remaining bytes before
 * reading, so a cut file ends the listing.
 */
#include "presets/libraries/VSHReader.h"

namespace velvorin {

const TPresetFileKind& TCustomShapeVSHFormat::Kind() {
  // The name starts 514 bytes before the data (510 name bytes plus the 4-byte count), and the id
  // 530 bytes before, the whole head: 16 + 510 + 4.
  static const TPresetFileKind kind{{'V', 'S', 'H'}, 3, {2}, PresetNameBytes + 4, HeadSize};
  return kind;
}

TVectorFigurePathKind TCustomShapeVSHFormat::PathKindOf(uint8_t Code) {
  return Code <= uint8_t(TVectorFigurePathKind::Stop) ? static_cast<TVectorFigurePathKind>(Code)
                                                       : TVectorFigurePathKind::Unknown;
}

bool TCustomShapeVSHFormat::ReadHead(TStreamHelper& Helper, TCustomShapeVSHItem& Record) {
  if (!HasPresetBytes(Helper.Stream(), HeadSize)) return false;
  Record.ID = Helper.ReadGUID();
  Record.Caption = Helper.ReadFixedString(PresetNameLength);
  Record.FigureCount = Helper.ReadInteger();
  return Record.FigureCount >= 0;
}

namespace {

TFloatPoint ReadPoint(TStreamHelper& Helper) {
  TFloatPoint p;
  p.X = Helper.ReadSingle();
  p.Y = Helper.ReadSingle();
  return p;
}

}  // namespace

bool TCustomShapeVSHFormat::ReadData(TStream& Stream, TCustomShapeVSHItem& Record, bool Keep) {
  using F = TCustomShapeVSHFormat;
  TVectorFigureGroup group;
  // Checks first that the smallest possible figures fit; for example, 1000 figures need at least
  // 6000 bytes.
  if (!HasPresetBytes(Stream, uint64_t(Record.FigureCount) * F::FigureHeadBytes)) return false;
  TStreamHelper helper(Stream);
  for (int32_t i = 0; i < Record.FigureCount; ++i) {
    if (!HasPresetBytes(Stream, F::FigureHeadBytes)) return false;
    TVectorFigure figure;
    figure.Color = helper.ReadByte();
    figure.Opacity = helper.ReadByte();
    const int32_t paths = helper.ReadInteger();
    if (paths < 0 || !HasPresetBytes(Stream, uint64_t(paths) * F::PathBytes)) return false;
    if (!Keep) {
      // Skips the paths only after the check above, so the position stays inside the file.
      Stream.Seek(int64_t(paths) * F::PathBytes, TSeekOrigin::Current);
      continue;
    }
    figure.Path.reserve(size_t(paths));
    for (int32_t j = 0; j < paths; ++j) {
      TVectorFigurePath path;
      path.Kind = PathKindOf(helper.ReadByte());
      path.P1 = ReadPoint(helper);
      path.P2 = ReadPoint(helper);
      path.P3 = ReadPoint(helper);
      path.P4 = ReadPoint(helper);
      path.P5 = ReadPoint(helper);
      figure.AddPath(path);
    }
    group.AddFigure(std::move(figure));
  }
  Record.Data = std::move(group);
  return true;
}

}  // namespace velvorin
