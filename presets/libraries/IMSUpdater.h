#pragma once
// Edits an image stamp library file: renames, removes and appends stamps, converts
// files of versions 20 and 30.
#include "presets/libraries/IMSReader.h"

namespace velvorin {

using TImagestampFitProc = TPresetFitProc;

class TImagestampIMSUpdater : public TPresetFileUpdater<TImagestampIMSFormat> {
 public:
  // Creates the folders and an empty file when missing.
  explicit TImagestampIMSUpdater(const std::string& FileName) : TPresetFileUpdater(FileName, true) {}

  // The record of the appended stamp; an empty record (zero id) when refused. The
  // segment size and count are stored as they are.
  TImagestampIMSItem Insert(const TGUID& UID, const std::string& Name, const TPaintCoreImagestamp& Data);
  static void Migrate(const std::string& FileName);
};

}  // namespace velvorin
