#pragma once
// Edits a paper library file: renames, removes and appends papers, converts files of
// versions 30 and 40.
#include "presets/libraries/PAPReader.h"

namespace velvorin {

using TPaperFitProc = TPresetFitProc;

class TPaperPAPUpdater : public TPresetFileUpdater<TPaperPAPFormat> {
 public:
  // Creates the folders and an empty file when missing.
  explicit TPaperPAPUpdater(const std::string& FileName) : TPresetFileUpdater(FileName, true) {}

  // The record of the appended paper; an empty record (zero id) when refused.
  TPaperPAPItem Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Data, float Scale,
                       bool Invert, int16_t Contrast, int16_t Brightness);
  // Converted papers get Scale 1, no inversion, Contrast and Brightness 0.
  static void Migrate(const std::string& FileName);
};

}  // namespace velvorin
