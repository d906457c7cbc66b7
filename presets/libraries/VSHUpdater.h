#pragma once
// Edits a custom shape library file (shipped or imported; never appended to):
// renames and removes shapes, converts files of version 2.
#include "presets/libraries/VSHReader.h"

namespace velvorin {

using TCustomShapeFitProc = TPresetFitProc;

class TCustomShapeVSHUpdater : public TPresetFileUpdater<TCustomShapeVSHFormat> {
 public:
  // The file must exist (EFOpenError otherwise).
  explicit TCustomShapeVSHUpdater(const std::string& FileName) : TPresetFileUpdater(FileName, false) {}

  static void Migrate(const std::string& FileName);
};

}  // namespace velvorin
