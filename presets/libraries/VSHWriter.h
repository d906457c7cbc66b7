#pragma once
// Writes a whole custom shape library file (".vsh", version 3) from a list of shapes:
// the shipped shapes and test files are made this way. Written to a temporary file
// and renamed over the target, so a failed write leaves an existing file as it was.
#include <string>
#include <vector>

#include "presets/libraries/VSHReader.h"

namespace velvorin {

struct TCustomShapeVSHEntry {
  TGUID ID;
  std::string Name;
  TVectorFigureGroup Figures;
};

class TCustomShapeVSHWriter {
 public:
  static void WriteFile(const std::string& FileName, const std::vector<TCustomShapeVSHEntry>& Shapes);
  static void Write(TStream& Stream, const std::vector<TCustomShapeVSHEntry>& Shapes);
};

}  // namespace velvorin
