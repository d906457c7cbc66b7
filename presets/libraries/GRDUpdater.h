#pragma once
// Edits a gradient library file: renames, removes and appends gradients, converts
// files of versions 30 and 40.
#include "presets/libraries/GRDReader.h"

namespace velvorin {

using TGradientFitProc = TPresetFitProc;

class TGradientGRDUpdater : public TPresetFileUpdater<TGradientGRDFormat> {
 public:
  // Creates the folders and an empty file when missing.
  explicit TGradientGRDUpdater(const std::string& FileName) : TPresetFileUpdater(FileName, true) {}

  // Preview: a 24 x 24 RGBA8 buffer (B, G, R, A in memory); its first three bytes per
  // pixel are stored. The record of the appended gradient, or an empty record when
  // refused; a preview of another format raises an error before anything is written.
  TGradientGRDItem Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Preview,
                          const TGradientData& Data);
  static void Migrate(const std::string& FileName);
};

}  // namespace velvorin
