#pragma once
// What captured tip and paper files share: grey images whose fixed part begins with
// int32 Height, int32 Width, a bytes-per-pixel byte and the id; papers add their
// four adjustments before the name.
#include <functional>
#include <string>

#include "presets/libraries/PresetFile.h"

namespace velvorin {

struct TGrayPresetHead {
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t Bpp = 1;
  TGUID ID;
};

// Reads Height, Width, the bytes-per-pixel byte and the id.
void ReadGrayPresetHead(TStreamHelper& Helper, TGrayPresetHead& Head);
void WriteGrayPresetHead(TStreamHelper& Helper, const TGrayPresetHead& Head);
// Skips an item's pixels of Bpp bytes each; false when they do not fit what remains.
bool SkipGrayPresetPixels(TStream& Stream, int32_t Width, int32_t Height, uint8_t Bpp);
// Only items of one byte a pixel are grey images; items of another width are passed
// over (not listed) and the items after them are read.
template <class TRecord>
bool IsListedGrayPreset(const TRecord& Record) {
  return Record.Bpp == 1;
}

// Writes a grey item at the stream's position: the fixed part (with what WriteExtra
// adds after the id), the name and the pixels. Returns the pixels' position.
uint32_t WriteGrayPresetItem(TStream& Stream, const TGUID& Id, const std::string& Name, const TPaintCoreBuffer& Data,
                             const std::function<void(TStreamHelper&)>& WriteExtra);

// Converts versions 30 (no id: a random one) and 40 (an item number: OldBase with
// it) of a grey file; WriteExtra writes what the current version adds after the id.
void MigrateGrayPresetFile(const std::string& FileName, const TPresetFileKind& Kind, const TGUID& OldBase,
                           const std::function<void(TStreamHelper&)>& WriteExtra);

}  // namespace velvorin
