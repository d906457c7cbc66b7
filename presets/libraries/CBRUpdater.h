#pragma once
// Edits a captured brush library file: renames, removes and appends tips, converts
// files of versions 30 and 40.
#include "presets/libraries/CBRReader.h"

namespace velvorin {

using TCapturedFitProc = TPresetFitProc;

class TCapturedCBRUpdater : public TPresetFileUpdater<TCapturedCBRFormat> {
 public:
  // Creates the folders and an empty file when missing.
  explicit TCapturedCBRUpdater(const std::string& FileName) : TPresetFileUpdater(FileName, true) {}

  // The record of the appended tip; an empty record (zero id) when refused.
  TCapturedCBRItem Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Data);
  static void Migrate(const std::string& FileName);
};

}  // namespace velvorin
