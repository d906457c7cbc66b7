/*
 * Writes a whole custom shape library in the layout the reader expects: the header with the shape
 * count, then for each shape its id, fixed name, figures and paths. WriteFile writes through a
 * TSafeFileStream and calls Commit only after Write returns.
 */
#include "presets/libraries/VSHWriter.h"

#include "services/SafeFileStream.h"

namespace velvorin {

namespace {

void WritePoint(TStreamHelper& Helper, const TFloatPoint& P) {
  Helper.WriteSingle(P.X);
  Helper.WriteSingle(P.Y);
}

}  // namespace

void TCustomShapeVSHWriter::Write(TStream& Stream, const std::vector<TCustomShapeVSHEntry>& Shapes) {
  WritePresetFileHeader(Stream, TCustomShapeVSHFormat::Kind(), int32_t(Shapes.size()));
  TStreamHelper helper(Stream);
  for (const TCustomShapeVSHEntry& shape : Shapes) {
    helper.WriteGUID(shape.ID);
    helper.WriteFixedString(shape.Name, PresetNameLength);
    helper.WriteInteger(int32_t(shape.Figures.Figures().size()));
    for (const TVectorFigure& figure : shape.Figures.Figures()) {
      helper.WriteByte(figure.Color);
      helper.WriteByte(figure.Opacity);
      helper.WriteInteger(int32_t(figure.Path.size()));
      for (const TVectorFigurePath& path : figure.Path) {
        helper.WriteByte(static_cast<uint8_t>(path.Kind));
        // Five points of 8 bytes each after the kind byte make the 41 bytes per path that the
        // reader's PathBytes assumes.
        for (const TFloatPoint& p : {path.P1, path.P2, path.P3, path.P4, path.P5}) WritePoint(helper, p);
      }
    }
  }
}

void TCustomShapeVSHWriter::WriteFile(const std::string& FileName, const std::vector<TCustomShapeVSHEntry>& Shapes) {
  TSafeFileStream stream(FileName);
  Write(stream, Shapes);
  stream.Commit();
}

}  // namespace velvorin
